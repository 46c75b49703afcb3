/*
 * Checks the list of difficulties a category offers: four fixed entries, then its pathology
 * companion, then its sub-categories. Sub-categories are gathered by walking the questions, merged
 * by the name shown in the current language and sorted by that name, while each keeps the English
 * name as its key. Several tests append a category of their own to the loaded catalogue to control
 * that walk.
 */
#include <gtest/gtest.h>

#include "platform/text/text_culture.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

using Difficulty = GameManager::QuizDifficulty;

QuizQuestion WithSub(const std::string& en, const std::string& es) {
  QuizQuestion q;
  q.subCategory = en;
  q.subCategory_SPANISH = es;
  return q;
}

class DifficultiesTest : public Testing::ContentWorld {
 protected:
  // The locale is set because the sub-category order comes from a locale-aware comparison, which
  // would otherwise depend on where the test runs.
  DifficultiesTest() {
    TextCulture::SetLocale("en");
    StartManagers();
  }

  std::vector<std::string> Names(const std::vector<Difficulty>& d) {
    std::vector<std::string> out;
    for (const auto& x : d) out.push_back(x.name);
    return out;
  }
};

TEST_F(DifficultiesTest, FixedFourThenPathologyThenSubCategories) {
  auto d = Catalogue().GenerateDifficulties("ABCDEHead and Neck");
  ASSERT_EQ(d.size(), 7u);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Easy", "Medium", "Hard", "Expert", "Pathology only", "Bones",
                                                "Organs"}));
  EXPECT_EQ(d[0].questionCount, 10);
  EXPECT_EQ(d[3].questionCount, 150);
  // The companion is stored in capitals: the entry carries its stored name and its size.
  EXPECT_EQ(d[4].category, "ABCDEHead and Neck PATHOLOGY");
  EXPECT_EQ(d[4].questionCount, 2);
  EXPECT_EQ(d[5].subcategory, "Bones");
  // This 25 is no count of questions: the whole category holds only four. The pathology entry
  // above does carry its real size, 2.
  EXPECT_EQ(d[5].questionCount, 25);
  EXPECT_EQ(d[5].category, "ABCDEHead and Neck");
}

TEST_F(DifficultiesTest, UnknownCategoryGivesTheFixedFour) {
  auto d = Catalogue().GenerateDifficulties("Nothing");
  EXPECT_EQ(d.size(), 4u);
  // No value means the category is unknown, so a caller must check before dereferencing.
  EXPECT_FALSE(Catalogue().GetSubCategories("Nothing").has_value());
}

TEST_F(DifficultiesTest, SubCategoriesFollowTheShownNamesOfTheLanguage) {
  QuizCategory c;
  c.name = "ABCDESubs";
  c.questions = {WithSub("Veins", "Venas"),   WithSub("Arteries", ""),     WithSub("", "Nervios"),
                 WithSub("Veins", "Venas"),   WithSub("Vessels", "Venas"), WithSub("Bones", "Huesos"),
                 WithSub("Bones", "Osamenta")};
  Catalogue().gameData->categories.push_back(c);

  auto en = *Catalogue().GetSubCategories("ABCDESubs");
  // Seven questions give four entries: the two Veins and the two Bones merge, and the question
  // with no English name is left out.
  EXPECT_EQ(Names(en), (std::vector<std::string>{"Arteries", "Bones", "Veins", "Vessels"}));

  LocalizationManager::ChangeLanguage("es");
  auto es = *Catalogue().GetSubCategories("ABCDESubs");
  // "Venas" once, with the key of its first question; "Nervios" with an empty key; no entry for
  // the untranslated Arteries; Bones twice under two names with one key.
  ASSERT_EQ(Names(es), (std::vector<std::string>{"Huesos", "Nervios", "Osamenta", "Venas"}));
  EXPECT_EQ(es[0].subcategory, "Bones");
  EXPECT_EQ(es[1].subcategory, "");
  EXPECT_EQ(es[2].subcategory, "Bones");
  EXPECT_EQ(es[3].subcategory, "Veins");

  LocalizationManager::ChangeLanguage("de");
  // WithSub fills in no German name, and here the list falls back to English, while a missing
  // Spanish name drops the entry.
  EXPECT_EQ(Names(*Catalogue().GetSubCategories("ABCDESubs")), Names(en));
}

TEST_F(DifficultiesTest, EqualNamesKeepTheirWalkOrder) {
  // Letters that compare equal in the locale's ordering keep the order of the walk.
  QuizCategory c;
  c.name = "ABCDEStable";
  c.questions = {WithSub("b", ""), WithSub("a", ""), WithSub("B", ""), WithSub("A", "")};
  Catalogue().gameData->categories.push_back(c);
  auto d = *Catalogue().GetSubCategories("ABCDEStable");
  // The walk meets b, a, B, A, so a stable sort puts a before A and b before B; names that differ
  // only in case stay separate entries.
  EXPECT_EQ(Names(d), (std::vector<std::string>{"a", "A", "b", "B"}));
}

TEST_F(DifficultiesTest, ChineseLogsEachAddedSubCategory) {
  QuizCategory c;
  c.name = "ABCDEZh";
  QuizQuestion q;
  q.subCategory = "Veins";
  q.subCategory_CHINESE = "静脉";
  c.questions = {q};
  Catalogue().gameData->categories.push_back(c);
  LocalizationManager::ChangeLanguage("zh-Hans");
  // The list itself is dropped, as only the log line matters here.
  Catalogue().GetSubCategories("ABCDEZh");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Added subcategory: 静脉"));
}

}  // namespace
}  // namespace Velorin
