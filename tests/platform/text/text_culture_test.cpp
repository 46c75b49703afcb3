/*
 * Checks locale-dependent comparison, sorting and number formatting against tables of expected
 * results. The locale is static state behind TextCulture, so each case sets it before calling
 * anything else, and the fixture puts the default back afterwards. Compare, SortKey and StableSort
 * are held to the same language rules, and a tag that cannot be read must leave the current locale
 * in place.
 */
#include "platform/text/text_culture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace Velorin {
namespace {

class TextCultureTest : public ::testing::Test {
 protected:
  // Runs after a failed test too, so one test's locale does not leak into the next.
  ~TextCultureTest() override { TextCulture::SetLocale(TextCulture::DefaultLocale()); }
};

// Only the direction of a comparison matters, not its size: 7 gives 1 - 0 = 1 and -7 gives 0 - 1 =
// -1.
int Sign(int v) { return (v > 0) - (v < 0); }

struct OrderCase {
  const char* locale;
  std::string a, b;
  int order;  // -1, 0 or 1 as a sorts before, with or after b
};

// Consecutive rows switch locales, so a collator kept from the previous locale would show.
TEST_F(TextCultureTest, CompareAndSortKeysFollowTheLocale) {
  const OrderCase cases[] = {
      {"fr", "é", "z", -1}, {"fr", "e", "é", -1},          {"fr", "é", "f", -1},      {"de", "ä", "z", -1},
      {"sv", "ä", "z", 1},  {"de", "ä", "b", -1},          {"en", "ña", "no", -1},    {"es", "ña", "no", 1},
      {"en", "a", "B", -1}, {"en", "résumé", "resume", 1}, {"en", "same", "same", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + ": " + c.a + " vs " + c.b);
    TextCulture::SetLocale(c.locale);
    EXPECT_EQ(TextCulture::Locale(), c.locale);
    EXPECT_EQ(Sign(TextCulture::Compare(c.a, c.b)), c.order);
    EXPECT_EQ(Sign(TextCulture::Compare(c.b, c.a)), -c.order);
    // Plain string comparison of two sort keys must order the texts as Compare does.
    EXPECT_EQ(Sign(TextCulture::SortKey(c.a).compare(TextCulture::SortKey(c.b))), c.order);
  }
}

struct Item {
  std::string name;
  int id;
};

std::vector<int> Ids(const std::vector<Item>& items) {
  std::vector<int> ids;
  for (const auto& i : items) ids.push_back(i.id);
  return ids;
}

TEST_F(TextCultureTest, StableSortKeepsEqualKeysInInputOrder) {
  TextCulture::SetLocale("fr");
  std::vector<Item> items = {{"b", 1}, {"é", 2}, {"a", 3}, {"e", 4}, {"b", 5}, {"z", 6}, {"a", 7}};
  TextCulture::StableSort(items, [](const Item& i) -> const std::string& { return i.name; });
  // In name order this is a(3), a(7), b(1), b(5), e(4), é(2), z(6): equal names keep their input
  // order, and é lands beside e, not after z.
  EXPECT_EQ(Ids(items), (std::vector<int>{3, 7, 1, 5, 4, 2, 6}));

  TextCulture::SetLocale("sv");
  std::vector<std::string> words = {"öga", "zebra", "oxe"};
  // This key function returns a new string, where the one above returns a reference; StableSort
  // has to take both.
  TextCulture::StableSort(words, [](const std::string& w) { return w; });
  EXPECT_EQ(words, (std::vector<std::string>{"oxe", "zebra", "öga"}));
}

struct NumberCase {
  const char* locale;
  double value;
  std::string text;
};

// Separators as ICU 72 (CLDR 42) gives them: a narrow no-break space in French, a no-break space
// in Russian.
TEST_F(TextCultureTest, FormatN0) {
  const NumberCase cases[] = {
      {"en", 1234567, "1,234,567"},
      {"en", 1234, "1,234"},
      {"en", 999, "999"},
      {"en", 0, "0"},
      {"en", -1234567, "-1,234,567"},
      {"en", 2.5, "3"},
      {"en", -2.5, "-3"},
      {"en", 1234.49, "1,234"},
      {"en", 999.5, "1,000"},
      {"en", -0.4, "0"},
      {"es", 1234567, "1.234.567"},
      {"es", 1234, "1.234"},
      {"de", 1234567, "1.234.567"},
      {"it", 1234567, "1.234.567"},
      {"fr", 1234567, "1\u202F234\u202F567"},
      {"fr", 1234.5, "1\u202F235"},
      {"ru", 1234567, "1\u00A0234\u00A0567"},
      {"ru", -1234, "-1\u00A0234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + ": " + std::to_string(c.value));
    TextCulture::SetLocale(c.locale);
    EXPECT_EQ(TextCulture::FormatN0(c.value), c.text);
    // Whole values go through the integer overload as well and must give the same text; 2.5 casts
    // to 2, differs, and is skipped.
    if (c.value == static_cast<long long>(c.value)) {
      EXPECT_EQ(TextCulture::FormatN0(static_cast<long long>(c.value)), c.text);
    }
  }
  TextCulture::SetLocale("en");
  // The lowest long long is written as a subtraction because 9223372036854775808 alone does not
  // fit the type.
  EXPECT_EQ(TextCulture::FormatN0(-9223372036854775807LL - 1), "-9,223,372,036,854,775,808");
  EXPECT_EQ(TextCulture::FormatN0(42), "42");  // an int picks the integer overload
}

TEST_F(TextCultureTest, AnUnreadableTagKeepsTheLocale) {
  TextCulture::SetLocale("pt_BR");
  EXPECT_EQ(TextCulture::Locale(), "pt-BR");
  LogCapture log;
  TextCulture::SetLocale("not a tag!");
  EXPECT_EQ(TextCulture::Locale(), "pt-BR");
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "Text: cannot read the locale"));
}

}  // namespace
}  // namespace Velorin
