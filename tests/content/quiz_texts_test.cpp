/*
 * Checks which text a quiz question and a category give for the current language, and how a
 * question finds its picture. The text tests first make a language current through the fixture,
 * then read the accessors, which depend on that shared setting. A known tag gets its own field
 * even when that is blank, while an unknown tag gets English. A picture that cannot be loaded
 * gives a null texture and an error in the captured log.
 */
#include <gtest/gtest.h>

#include "support/content_world.h"

namespace Velorin {
namespace {

class QuizTextsTest : public Testing::ContentWorld {
 protected:
  QuizTextsTest() { StartManagers(); }

  // Makes the language with `tag` current without loading anything, the way the accessors see it.
  void UseTag(const std::string& tag) {
    // Static because the manager is handed a pointer to it, and the accessors read the language
    // after this helper has returned. It is used as it is when no listed language has the tag.
    static LanguageData outside;
    outside = LanguageData{"outside", tag, nullptr, nullptr, false};
    LanguageData* found = &outside;
    for (auto& l : LocalizationManager::Instance->Languages)
      if (l.tag == tag) found = &l;
    LocalizationManager::SetCurrentLanguage(found);
  }
};

TEST_F(QuizTextsTest, EachTagChoosesItsOwnFieldsAndAnyOtherTagEnglish) {
  QuizQuestion q;
  // The order must match the columns of `fields`: row 1, column 2 becomes "a_FRENCH", so each text
  // names the field it came from.
  const std::string suffix[] = {"", "_SPANISH", "_FRENCH", "_ITALIAN", "_ARABIC", "_CHINESE", "_RUSSIAN"};
  std::string* fields[][7] = {
      {&q.question, &q.question_SPANISH, &q.question_FRENCH, &q.question_ITALIAN, &q.question_ARABIC,
       &q.question_CHINESE, &q.question_RUSSIAN},
      {&q.answer, &q.answer_SPANISH, &q.answer_FRENCH, &q.answer_ITALIAN, &q.answer_ARABIC, &q.answer_CHINESE,
       &q.answer_RUSSIAN},
      {&q.classification, &q.classification_SPANISH, &q.classification_FRENCH, &q.classification_ITALIAN,
       &q.classification_ARABIC, &q.classification_CHINESE, &q.classification_RUSSIAN}};
  const char* group[] = {"q", "a", "c"};
  for (int g = 0; g < 3; ++g)
    for (int l = 0; l < 7; ++l) *fields[g][l] = group[g] + suffix[l];
  QuizCategory c;
  // Filled by position, with Chinese and Russian before Arabic, unlike the suffixes above.
  c.localized = {"en", "es", "fr", "it", "zh", "ru", "ar"};

  struct Case {
    const char* tag;
    const char* suffix;
    const char* name;
  };
  // Tags match exactly: "zh-hans" differs from "zh-Hans" in one letter's case and gets English,
  // like "de" and the empty tag.
  const Case cases[] = {{"en", "", "en"},         {"es", "_SPANISH", "es"},
                        {"fr", "_FRENCH", "fr"},  {"it", "_ITALIAN", "it"},
                        {"ar", "_ARABIC", "ar"},  {"zh-Hans", "_CHINESE", "zh"},
                        {"ru", "_RUSSIAN", "ru"}, {"de", "", "en"},
                        {"zh-hans", "", "en"},    {"", "", "en"}};
  for (const auto& k : cases) {
    UseTag(k.tag);
    EXPECT_EQ(q.QuestionText(), std::string("q") + k.suffix) << k.tag;
    EXPECT_EQ(q.AnswerText(), std::string("a") + k.suffix) << k.tag;
    EXPECT_EQ(q.ClassificationText(), std::string("c") + k.suffix) << k.tag;
    EXPECT_EQ(c.GetLocalizedName(), k.name) << k.tag;
  }
}

// A blank field of a known language comes back blank, with no fallback to English.
TEST_F(QuizTextsTest, AnEmptyTranslationStaysEmpty) {
  UseTag("ru");
  const QuizQuestion& liver = Catalogue().gameData->categories[0].questions[0];
  EXPECT_EQ(liver.AnswerText(), "");
  EXPECT_EQ(liver.QuestionText(), "liver.png");
  UseTag("ar");
  EXPECT_EQ(Catalogue().gameData->categories[0].GetLocalizedName(), "");
}

TEST_F(QuizTextsTest, TextureLoadsThePictureWithoutItsExtension) {
  const QuizQuestion& liver = Catalogue().gameData->categories[0].questions[0];
  auto texture = liver.Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  EXPECT_FALSE(log.ContainsPrefix(LogLevel::Error, "Could not load image: "));

  QuizQuestion both;
  both.question = "a.jpg.png";  // every ".jpg" goes, then every ".png"
  // The name shrinks to "a", whose picture is one pixel wide, unlike the liver's four.
  ASSERT_NE(both.Texture(), nullptr);
  EXPECT_EQ(both.Texture()->width(), 1);
}

TEST_F(QuizTextsTest, MissingOrEscapingPictureLogsTheQuestion) {
  const char* names[] = {"skull.jpg", "A.JPG", "../QuizData-en", "jpg/../../x.png", "/etc/passwd", ""};
  for (const char* name : names) {
    // Drops the error of the previous name, so that each name has to log its own.
    log.Clear();
    QuizQuestion q;
    q.question = name;
    EXPECT_EQ(q.Texture(), nullptr) << name;
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Could not load image: {\"type\":0,\"question\":"))
        << name;
  }
}

}  // namespace
}  // namespace Velorin
