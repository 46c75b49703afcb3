// Deeply nested documents through Json::Read with the records the game and the content commands
// read: the quiz data, a language's UI texts and an older data set. A hostile file must give an
// error naming the byte where it goes too deep, never crash, and brackets inside strings never
// count towards the depth.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/quiz_data.h"
#include "content/tools/legacy_data.h"
#include "localization/localization.h"
#include "platform/json/json.h"

namespace Velorin {
namespace {

template <class T>
std::string ReadError(const std::string& text) {
  Result<T> read = Json::Read<T>(text);
  return read.ok() ? std::string() : read.error();
}

struct Reader {
  const char* name;
  std::function<std::string(const std::string&)> read;
};

const Reader kReaders[] = {
    {"quiz data", &ReadError<VelorinGameData>},
    {"UI texts", &ReadError<Localization>},
    {"older quiz set", &ReadError<OldQuizData>},
};

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// An unknown member holding `levels` arrays, a number in the innermost, inside the top-level
// object: levels + 1 in all.
std::string ArraysUnder(std::string_view prefix, int levels) {
  return std::string(prefix) + "\"x\":" + Repeat("[", levels) + "0" + Repeat("]", levels) + "}";
}

// On one line; the column counts from 1 and leaves out a byte order mark.
std::string TooDeepAt(std::size_t byte, std::size_t skipped = 0) {
  return "JSON nested deeper than 64 levels at byte " + std::to_string(byte) + " (line 1, column " +
         std::to_string(byte - skipped + 1) + ")";
}

TEST(JsonDepthTest, NestingIsLimitedWithTheBytePositionAndStringsDoNotCount) {
  ASSERT_EQ(Json::kMaxDepth, 64);
  struct Case {
    const char* name;
    std::string json;
    std::string error;  // empty when the document reads
  };
  const Case cases[] = {
      {"200,000 open brackets", std::string(200000, '['), TooDeepAt(64)},
      {"200,000 open brackets after a byte order mark", "\xEF\xBB\xBF" + std::string(200000, '['),
       TooDeepAt(67, 3)},
      {"a long chain of objects", Repeat(R"({"a":)", 200000), TooDeepAt(64 * 5)},
      {"64 levels of objects", Repeat(R"({"a":)", 64) + "1" + Repeat("}", 64), ""},
      {"65 levels of objects", Repeat(R"({"a":)", 65) + "1" + Repeat("}", 65), TooDeepAt(64 * 5)},
      {"64 levels of arrays", ArraysUnder("{", 63), ""},
      {"65 levels of arrays", ArraysUnder("{", 64), TooDeepAt(5 + 63)},
      {"closed levels give their depth back",
       "{\"x\":[" + Repeat(Repeat("[", 62) + Repeat("]", 62) + ",", 100) + "[]]}", ""},
      {"brackets inside a string", "{\"x\":\"" + std::string(200000, '[') + "\"}", ""},
      {"brackets after an escaped quote", "{\"x\":\"\\\"" + std::string(65, '[') + "\"}", ""},
      {"brackets after an escaped backslash", ArraysUnder(R"({"s":"\\",)", 64), TooDeepAt(14 + 63)},
      {"a fault at the bottom of 64 levels", "{\"x\":" + Repeat("[", 63) + "12x" + Repeat("]", 63) + "}",
       "malformed JSON near byte 68 (line 1, column 69):"},
  };
  for (const Reader& reader : kReaders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + ": " + c.name);
      std::string error = reader.read(c.json);
      if (c.error.empty() || c.error.back() != ':') {
        EXPECT_EQ(error, c.error);
      } else {
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      }
    }
  }
}

}  // namespace
}  // namespace Velorin
