#include "platform/text/text_util.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>
#include <vector>

#include "platform/text/text_culture.h"

namespace Velorin {
namespace {

struct UpperCase {
  const char* name;
  std::string in;
  std::string out;
};

// Runs with Turkish as both the game's and ICU's default locale: upper-casing must not follow it.
TEST(TextUtilTest, ToUpperInvariant) {
  const UpperCase cases[] = {
      {"empty", "", ""},
      {"ASCII", "Hello, World 123!", "HELLO, WORLD 123!"},
      {"accented Latin", "café crème à l'œuf", "CAFÉ CRÈME À L'ŒUF"},
      {"sharp s grows", "straße", "STRASSE"},
      {"no Turkish dotted capital", "istanbul ıi", "ISTANBUL II"},
      {"Cyrillic", "сердце ёж", "СЕРДЦЕ ЁЖ"},
      {"Greek keeps its accents", "καρδιά ωμέγα", "ΚΑΡΔΙΆ ΩΜΈΓΑ"},
      {"Arabic unchanged", "القلب", "القلب"},
      {"CJK and Hangul unchanged", "心臓 심장", "心臓 심장"},
      {"ill-formed bytes kept",
       "a\xff"
       "b",
       "A\xff"
       "B"},
  };
  TextCulture::DefaultLocale();  // the game's default is read before ICU's changes below
  icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  TextCulture::SetLocale("tr");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextUtil::ToUpperInvariant(c.in), c.out);
  }
  icu::Locale::setDefault(previous, status);
  TextCulture::SetLocale(TextCulture::DefaultLocale());
}

struct ReplaceCase {
  std::string s, from, to, out;
};

TEST(TextUtilTest, ReplaceAll) {
  const ReplaceCase cases[] = {
      {"a-b-c", "-", "+", "a+b+c"},
      {"aaa", "a", "aa", "aaaaaa"},    // the replacement is not scanned again
      {"ababab", "aba", "X", "Xbab"},  // left to right, no overlaps
      {"{0} of {0}", "{0}", "12", "12 of 12"},
      {"abc", "", "x", "abc"},
      {"abc", "abc", "", ""},
      {"", "a", "b", ""},
      {"no match", "z", "y", "no match"},
      {"日本語", "本", "-", "日-語"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " / " + c.from);
    EXPECT_EQ(TextUtil::ReplaceAll(c.s, c.from, c.to), c.out);
  }
}

struct SplitCase {
  std::string s, separator;
  bool removeEmpty;
  std::vector<std::string> out;
};

TEST(TextUtilTest, Split) {
  const SplitCase cases[] = {
      {"a,b,c", ",", false, {"a", "b", "c"}},
      {"a,,b,", ",", false, {"a", "", "b", ""}},
      {"a,,b,", ",", true, {"a", "b"}},
      {",", ",", false, {"", ""}},
      {"", ",", false, {""}},
      {"", ",", true, {}},
      {"a::b:c", "::", false, {"a", "b:c"}},
      {"abc", "", false, {"abc"}},
      {"no separator", ";", false, {"no separator"}},
      {"ä|ö|ü", "|", false, {"ä", "ö", "ü"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " / " + c.separator + (c.removeEmpty ? " removing empty" : ""));
    EXPECT_EQ(TextUtil::Split(c.s, c.separator, c.removeEmpty), c.out);
  }
}

// Names typed in reading order become what the renderer draws: joined letters, visual order.
TEST(TextUtilTest, ToVisualOrder) {
  const UpperCase cases[] = {
      {"Latin unchanged", "Ada Lovelace", "Ada Lovelace"},
      {"empty", "", ""},
      // Meem Reh Yeh Meem: meem joins on, reh ends its word's join, yeh starts again; read from
      // the right, the last letter comes first.
      {"Arabic joined and turned", "\u0645\u0631\u064A\u0645", "\uFEE2\uFEF3\uFEAE\uFEE3"},
      {"a Latin name keeps its place before Arabic", "Ada \u0645\u0631\u064A\u0645",
       "Ada \uFEE2\uFEF3\uFEAE\uFEE3"},
      {"an Arabic paragraph puts the Latin word left", "\u0645\u0631\u064A\u0645 7",
       "7 \uFEE2\uFEF3\uFEAE\uFEE3"},
      {"lam alef is one ligature, no space left", "\u0644\u0627", "\uFEFB"},
      {"ill-formed bytes kept", "\u0645\xff", "\u0645\xff"},
      // A vowel mark stays after its letter, so that a shaper setting the display form left to
      // right puts it on that letter: alef with hamza, damma, ain, dal, shadda, teh.
      {"marks after their letters", "\u0623\u064F\u0639\u062F\u0651\u062A",
       "\uFE95\uFEAA\u0651\uFECB\uFE83\u064F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextUtil::ToVisualOrder(c.in), c.out);
  }
}

// Display form read back: runs in reading order, marks after their letters; search folds it.
TEST(TextUtilTest, ToReadingOrderAndFoldForSearch) {
  const UpperCase reading[] = {
      {"Latin unchanged", "Ada Lovelace", "Ada Lovelace"},
      {"Arabic read from the right", "\uFEE2\uFEF3\uFEAE\uFEE3", "\uFEE3\uFEAE\uFEF3\uFEE2"},
      {"the number stays a number", "7 \uFEE2\uFEF3\uFEAE\uFEE3", "\uFEE3\uFEAE\uFEF3\uFEE2 7"},
      {"marks stay after their letters", "\uFE95\uFEAA\u0651\uFECB\uFE83\u064F",
       "\uFE83\u064F\uFECB\uFEAA\u0651\uFE95"},
  };
  for (const auto& c : reading) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextUtil::ToReadingOrder(c.in), c.out);
  }
  const UpperCase folded[] = {
      {"case and accents", "Hígado", "higado"},
      {"ligatures spelled out", "CŒUR", "coeur"},
      {"sharp s", "Straße", "strasse"},
      {"Cyrillic yo", "Ёж", "еж"},
      {"full width", "\uFF26\uFF55\uFF4C\uFF4C", "full"},
      {"Han unchanged", "心脏", "心脏"},
      {"Arabic letters unjoined, marks dropped", "\uFE83\u064F\uFECB\uFEAA\u0651\uFE95",
       "\u0627\u0639\u062F\u062A"},
      {"lam alef and its filler", "\uFEFB\uFEFF", "\u0644\u0627"},
  };
  for (const auto& c : folded) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextUtil::FoldForSearch(c.in), c.out);
  }
}

}  // namespace
}  // namespace Velorin
