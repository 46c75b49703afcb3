// The content pack that ships in _App/Resources, checked as a player would meet it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "content/tools/content_tools.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

// The tests pass these languages to the accessors one by one, so none of them depends on which
// language is current.
const ContentLanguage kLanguages[] = {
    ContentLanguage::English, ContentLanguage::Spanish, ContentLanguage::French, ContentLanguage::Italian,
    ContentLanguage::Arabic,  ContentLanguage::Chinese, ContentLanguage::Russian};

class ShippedPackTest : public Testing::ContentWorld {
 protected:
  // Done here and not in a constructor because the skip and the assertion both return early, which
  // keeps the test body from running. The root has to be set before the managers start, and the
  // data has to be there before Categories() dereferences it.
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(VELORIN_RESOURCES) / "QuizData-en.txt"))
      GTEST_SKIP() << "no content pack built yet";
    Resources::SetRoot(VELORIN_RESOURCES);
    StartManagers();
    ASSERT_TRUE(Catalogue().HasData());
  }

  // The space and the capital count: "Arm Pathology" is a companion, "Pathology" alone is not.
  static bool IsCompanion(const QuizCategory& c) { return c.name.ends_with(" Pathology"); }
  const std::vector<QuizCategory>& Categories() { return Catalogue().gameData->categories; }
};

TEST_F(ShippedPackTest, EveryPictureLoads) {
  EXPECT_TRUE(ContentTools::CheckImagesExist(Catalogue()).empty());
}

// Comparing emptiness works both ways: a missing translation fails, and so does a translation of a
// text that is blank in English.
TEST_F(ShippedPackTest, EveryTextIsTranslatedWhereTheEnglishOneIsSet) {
  for (const auto& c : Categories()) {
    for (auto l : kLanguages) EXPECT_FALSE(c.localized.For(l).empty()) << c.name;
    for (const auto& q : c.questions) {
      for (auto l : kLanguages) {
        EXPECT_EQ(q.QuestionTextIn(l).empty(), q.question.empty()) << c.name << ": " << q.answer;
        EXPECT_EQ(q.AnswerTextIn(l).empty(), q.answer.empty()) << c.name << ": " << q.answer;
        EXPECT_EQ(q.ClassificationTextIn(l).empty(), q.classification.empty()) << c.name << ": " << q.answer;
        EXPECT_EQ(q.SubCategoryTextIn(l).empty(), q.subCategory.empty()) << c.name << ": " << q.answer;
      }
    }
  }
}

TEST_F(ShippedPackTest, PinsLieOnTheirPictures) {
  for (const auto& c : Categories())
    for (const auto& q : c.questions) {
      if (q.type != QuizType::Image) continue;
      // Pins are fractions of the picture, above 0 and up to 1, so a coordinate left at zero
      // fails.
      EXPECT_GT(q.pin.x, 0) << q.answer;
      EXPECT_LE(q.pin.x, 1) << q.answer;
      EXPECT_GT(q.pin.y, 0) << q.answer;
      EXPECT_LE(q.pin.y, 1) << q.answer;
    }
}

TEST_F(ShippedPackTest, EveryPlayableCategoryHasAPreviewAndEnoughQuestions) {
  int playable = 0, companions = 0;
  std::size_t questions = 0;
  for (const auto& c : Categories()) {
    questions += c.questions.size();
    if (IsCompanion(c)) {
      ++companions;
      continue;
    }
    ++playable;
    EXPECT_GE(c.questions.size(), 25u) << c.name;
    EXPECT_NE(Resources::LoadPreview(c.name), nullptr) << c.name;
    EXPECT_GT(c.name.size(), 5u);
  }
  // Lower bounds, so the pack can grow without a change here. The total asks for more than the
  // parts do: seven categories of 25 questions make 175, not 250.
  EXPECT_GE(playable, 7);
  EXPECT_GE(companions, 2);
  EXPECT_GE(questions, 250u);
}

TEST_F(ShippedPackTest, PathologyQuestionsHaveTheirCompanion) {
  for (const auto& c : Categories())
    for (const auto& q : c.questions) {
      // Companions are left out, or their own questions would ask for a category ending in "
      // Pathology Pathology".
      if (q.isPathology && !IsCompanion(c)) {
        EXPECT_TRUE(Catalogue().CategoryExists(c.name + " Pathology")) << c.name << ": " << q.answer;
      }
    }
}

TEST_F(ShippedPackTest, NoTwoStructuresOfACategoryShareAnAnswer) {
  for (const auto& c : Categories())
    for (auto l : kLanguages) {
      std::map<std::string, std::string> englishOf;  // answer in the language → English answer
      for (const auto& q : c.questions) {
        // An existing entry is not overwritten, so `it` then points at the first English answer.
        // Questions may repeat a structure; two different structures under one translated answer
        // fail.
        auto [it, added] = englishOf.emplace(q.AnswerTextIn(l), q.answer);
        EXPECT_TRUE(added || it->second == q.answer)
            << c.name << ": \"" << q.AnswerTextIn(l) << "\" answers both " << it->second << " and "
            << q.answer;
      }
    }
}

}  // namespace
}  // namespace Velorin
