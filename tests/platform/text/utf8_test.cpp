/*
 * Checks that walking UTF-8 text forwards, walking it backwards, counting it and decoding it all
 * agree on where code points start, for damaged bytes as well as good ones. A second test covers
 * finding a character's first byte and cutting text by characters.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velorin {
namespace {

// Walks `text` forwards and backwards and checks both walks stop at the same starts.
std::vector<std::size_t> Starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); i = Utf8::Next(text, i)) starts.push_back(i);
  return starts;
}

TEST(Utf8Test, StepsByCodePointAndNeverSkipsABadByte) {
  struct Case {
    std::string text;
    std::vector<std::size_t> starts;
    std::u32string decoded;
  };
  const std::vector<Case> cases = {
      {"", {}, U""},
      {"ab", {0, 1}, U"ab"},
      {"aé😀b", {0, 1, 3, 7}, U"aé😀b"},
      {"كبد", {0, 2, 4}, U"كبد"},
      {"\xC3"
       "A",
       {0, 1},
       U"\uFFFDA"},  // a lead byte cut short
      {"\x80\x80"
       "a",
       {0, 1, 2},
       U"\uFFFD\uFFFDa"},                 // stray continuation bytes, one each
      {"a\xE2\x82", {0, 1}, U"a\uFFFD"},  // a sequence cut at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Starts(c.text), c.starts);
    EXPECT_EQ(Utf8::CodePointCount(c.text), c.starts.size());
    std::vector<std::size_t> backwards;
    // Each result of Previous is both recorded and used as the next position; inserting at the
    // front turns the backward walk into ascending order for the comparison.
    for (std::size_t i = c.text.size(); i > 0;)
      backwards.insert(backwards.begin(), i = Utf8::Previous(c.text, i));
    EXPECT_EQ(backwards, c.starts);
    std::u32string decoded;
    // Decode has to move next forward through its reference, or this loop would not end.
    for (std::size_t i = 0, next = 0; i < c.text.size(); i = next) decoded += Utf8::Decode(c.text, i, next);
    EXPECT_EQ(decoded, c.decoded);
  }
}

TEST(Utf8Test, FindsTheStartOfACharacterAndCutsByCharacters) {
  const std::string text = "aé😀b";
  EXPECT_EQ(Utf8::StartOf(text, 2), 1u);
  // The emoji fills bytes 3 to 6, so byte 5 belongs to the start at 3.
  EXPECT_EQ(Utf8::StartOf(text, 5), 3u);
  EXPECT_EQ(Utf8::StartOf(text, 7), 7u);
  EXPECT_EQ(Utf8::StartOf(text, 99), text.size());
  EXPECT_EQ(Utf8::FirstCodePoints(text, 3), "aé😀");
  EXPECT_EQ(Utf8::FirstCodePoints(text, 0), "");
  EXPECT_EQ(Utf8::FirstCodePoints(text, 10), text);
}

}  // namespace
}  // namespace Velorin
