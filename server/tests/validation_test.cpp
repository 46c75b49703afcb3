/*
 * Holds the input checks to tables of accepted and refused values: ids, secrets, categories,
 * scores, board names, counts, JSON nesting and display names. A row of the first table wraps its
 * call in a closure, so checks with different arguments share one loop. A row of the name table
 * gives the input and the cleaned text expected back, or nothing for a refusal. The last test
 * covers WithoutInvisibles, which strips characters and leaves refusing to CleanDisplayName.
 */
#include "validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Velorin::Server {
namespace {

// The call is stored here and made later by the loop, so whatever a row captures by reference must
// still be alive then. The text in `what` identifies the row when an expectation fails.
struct BoundCase {
  const char* what;
  std::function<bool()> accepted;
  bool expected;
};

// Each bound on both sides of its edge.
TEST(Validation, EveryBoundOnBothSides) {
  // The secret rows derive from this one: substr(1) leaves 42 characters and adding "a" makes 44.
  // Putting "+" before the 42 gives 43 again, so that row can fail for its character alone.
  const std::string secret43(43, 'a');
  // Rows that compare an optional with a value check acceptance and result at once, since an empty
  // optional equals no value. The moved dash leaves the uuid at 36 characters, so its length
  // cannot give it away. Nesting counts objects and arrays alike: {"a":{"b":[{"c":1}]}} opens
  // object, object, array, object, which makes 4, and [1] in place of 1 makes 5. Brackets inside a
  // string do not count, even after an escaped quote.
  const BoundCase cases[] = {
      {"uuid", [] { return IsDeviceId("123e4567-e89b-12d3-a456-426614174000"); }, true},
      {"uuid upper case", [] { return IsDeviceId("123E4567-E89B-12D3-A456-426614174000"); }, true},
      {"uuid one short", [] { return IsDeviceId("123e4567-e89b-12d3-a456-42661417400"); }, false},
      {"uuid dash moved", [] { return IsDeviceId("123e45678e89b-12d3-a456-426614174000"); }, false},
      {"uuid not hex", [] { return IsDeviceId("123e4567-e89b-12d3-a456-42661417400g"); }, false},
      {"secret 43", [&] { return IsSecretToken(secret43); }, true},
      {"secret 42", [&] { return IsSecretToken(secret43.substr(1)); }, false},
      {"secret 44", [&] { return IsSecretToken(secret43 + "a"); }, false},
      {"secret with '+'", [&] { return IsSecretToken("+" + secret43.substr(1)); }, false},
      {"event id", [] { return IsEventId("0123456789abcdef0123456789abcdef"); }, true},
      {"event id upper", [] { return IsEventId("0123456789ABCDEF0123456789abcdef"); }, false},
      {"event id 31", [] { return IsEventId("0123456789abcdef0123456789abcde"); }, false},
      {"category", [] { return IsCategory("HeadandNeck"); }, true},
      {"category 64", [] { return IsCategory(std::string(64, 'x')); }, true},
      {"category 65", [] { return IsCategory(std::string(65, 'x')); }, false},
      {"category empty", [] { return IsCategory(""); }, false},
      {"category dot", [] { return IsCategory("Head.Neck"); }, false},
      {"score 0", [] { return IsQuizScore(0); }, true},
      {"score 3000", [] { return IsQuizScore(3000); }, true},
      {"score -1", [] { return IsQuizScore(-1); }, false},
      {"score 3001", [] { return IsQuizScore(3001); }, false},
      {"total board", [] { return BoardCategory("quizRankingsTotal").has_value(); }, true},
      {"category board", [] { return BoardCategory("CategoryLeaderboard.category.ECG") == "ECG"; }, true},
      {"board without category", [] { return BoardCategory("CategoryLeaderboard.category.").has_value(); },
       false},
      {"unknown board", [] { return BoardCategory("quizRankingsTotal2").has_value(); }, false},
      {"count 1", [] { return ParseBoundedInt("1", 1, 100) == 1; }, true},
      {"count 100", [] { return ParseBoundedInt("100", 1, 100) == 100; }, true},
      {"count 0", [] { return ParseBoundedInt("0", 1, 100).has_value(); }, false},
      {"count 101", [] { return ParseBoundedInt("101", 1, 100).has_value(); }, false},
      {"count with plus", [] { return ParseBoundedInt("+5", 1, 100).has_value(); }, false},
      {"count huge", [] { return ParseBoundedInt("99999999999999", 1, 100).has_value(); }, false},
      {"nesting 4", [] { return NestsAtMost(R"({"a":{"b":[{"c":1}]}})", 4); }, true},
      {"nesting 5", [] { return NestsAtMost(R"({"a":{"b":[{"c":[1]}]}})", 4); }, false},
      {"brackets in a string", [] { return NestsAtMost(R"({"a":"[[[[[\"[[["})", 4); }, true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.accepted(), c.expected) << c.what;
}

// 32 characters in 64 bytes. Accepting them while refusing 33 one-byte letters shows that the
// limit of 32 counts code points, not bytes.
std::string ThirtyTwoZhe() {
  std::string s;
  for (int i = 0; i < 32; ++i) s += "\xD0\x96";  // Ж, two bytes each
  return s;
}

// An empty `expected` means the name is refused. Otherwise the result must match byte for byte, so
// trimming is checked too.
struct NameCase {
  const char* what;
  std::string input;
  std::optional<std::string> expected;
};

TEST(Validation, DisplayNames) {
  // Some literals are split before a B or a d because a hex escape swallows all the hex digits
  // that follow: "\x85B" would be read as one escape. Names made up of blank or invisible
  // characters are refused, while a zero-width space among visible letters is accepted and kept. A
  // direction override or isolate is refused even between letters.
  const NameCase cases[] = {
      {"plain", "Ada", "Ada"},
      {"trimmed", "  Ada  ", "Ada"},
      {"only spaces", "   ", std::nullopt},
      {"empty", "", std::nullopt},
      {"32 code points of two bytes", ThirtyTwoZhe(), ThirtyTwoZhe()},
      {"33 code points", std::string(33, 'x'), std::nullopt},
      {"tab inside", "A\tB", std::nullopt},
      {"C1 control",
       "A\xC2\x85"
       "B",
       std::nullopt},
      {"right-to-left override",
       "A\xE2\x80\xAE"
       "B",
       std::nullopt},
      {"isolate",
       "A\xE2\x81\xA6"
       "B",
       std::nullopt},
      {"invalid UTF-8", "A\xC3", std::nullopt},
      {"overlong UTF-8", "A\xC0\xAF", std::nullopt},
      {"markup is a name like any other", "<script>", "<script>"},
      {"only a zero-width space", "\xE2\x80\x8B", std::nullopt},
      {"only a byte-order mark", "\xEF\xBB\xBF", std::nullopt},
      {"only tag characters", "\xF3\xA0\x81\x81\xF3\xA0\x81\x82", std::nullopt},
      {"ideographic and no-break spaces", "\xE3\x80\x80\xC2\xA0", std::nullopt},
      {"a Hangul filler", "\xE3\x85\xA4", std::nullopt},
      {"a blank braille pattern", "\xE2\xA0\x80", std::nullopt},
      {"a name with a zero-width space in it",
       "A\xE2\x80\x8B"
       "da",
       "A\xE2\x80\x8B"
       "da"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanDisplayName(c.input), c.expected) << c.what;
}

TEST(Validation, NamesWithoutTheirInvisibleCharacters) {
  // The zero-width space, the byte-order mark and the tag character (three, three and four bytes)
  // all go, which leaves the three letters.
  EXPECT_EQ(WithoutInvisibles("A\xE2\x80\x8B"
                              "d\xEF\xBB\xBF"
                              "a\xF3\xA0\x81\x81"),
            "Ada");
  // The direction override is not among the stripped characters. It has to survive here so that
  // CleanDisplayName still sees it and refuses the name.
  EXPECT_EQ(WithoutInvisibles("A\xE2\x80\xAE"
                              "B"),
            "A\xE2\x80\xAE"
            "B");  // still refused later
  // A cut-off sequence comes back unchanged, which leaves the refusal of invalid UTF-8 to
  // CleanDisplayName.
  EXPECT_EQ(WithoutInvisibles("A\xC3"), "A\xC3");
  // A visible two-byte letter must pass through whole.
  EXPECT_EQ(WithoutInvisibles("Zo\xC3\xAB"), "Zo\xC3\xAB");
}

}  // namespace
}  // namespace Velorin::Server
