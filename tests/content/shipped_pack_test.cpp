// The content pack that ships in _App/Resources, checked as a player would meet it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "content/tools/content_tools.h"
#include "platform/resources/resources.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

// The translation and answer checks loop over this list, so a new language is covered only once it
// is added here.
const ContentLanguage kLanguages[] = {
    ContentLanguage::English, ContentLanguage::Spanish, ContentLanguage::French, ContentLanguage::Italian,
    ContentLanguage::Arabic,  ContentLanguage::Chinese, ContentLanguage::Russian};

class ShippedPackTest : public Testing::ShippedPackWorld {
 protected:
  // The suffix includes the space and the capital P, so a name that merely ends in "pathology",
  // such as "Neuropathology", is not a companion.
  static bool IsCompanion(const QuizCategory& c) { return c.name.ends_with(" Pathology"); }
  const std::vector<QuizCategory>& Categories() { return Catalogue().gameData->categories; }
};

// A renderer that scales a picture blends each pixel with its neighbours, so an empty pixel must
// carry the colour of the visible ones next to it, never black: every fully transparent pixel
// beside a visible one has a colour between those of its visible neighbours.
TEST_F(ShippedPackTest, TransparentPixelsOfTheInterfacePicturesCarryTheirNeighboursColour) {
  // Counted so that empty folders cannot let the test pass without looking at a single picture.
  int pictures = 0;
  for (const char* folder : {"ui", "icons", "flags"}) {
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(VELORIN_RESOURCES) / folder)) {
      if (file.path().extension() != ".png") continue;
      const std::string name = std::string(folder) + "/" + file.path().stem().string();
      TexturePtr picture = Resources::LoadTexture(name);
      ASSERT_TRUE(picture) << name;
      ++pictures;
      int faults = 0;
      for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
          const Rgba8 p = picture->GetPixel(x, y);
          if (p.a != 0) continue;
          // The range starts inside out, so the first visible neighbour sets both ends of it.
          int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
          bool visible = false;
          // The middle of the 3 by 3 block is the pixel itself; it is transparent and drops out at
          // the alpha check.
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if (nx < 0 || ny < 0 || nx >= picture->width() || ny >= picture->height()) continue;
              const Rgba8 n = picture->GetPixel(nx, ny);
              if (n.a == 0) continue;
              visible = true;
              const int c[3] = {n.r, n.g, n.b};
              for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], c[i]), high[i] = std::max(high[i], c[i]);
            }
          // With no visible pixel around it, the colour cannot bleed into anything seen, so it may
          // be whatever it is.
          if (!visible) continue;
          const int c[3] = {p.r, p.g, p.b};
          // Counts colour channels, so one pixel can add up to three. One step of slack allows for
          // rounding: neighbours from 100 to 120 accept 99 to 121.
          for (int i = 0; i < 3; ++i) faults += c[i] < low[i] - 1 || c[i] > high[i] + 1;
        }
      EXPECT_EQ(faults, 0) << name;
    }
  }
  EXPECT_GT(pictures, 20);
}

TEST_F(ShippedPackTest, EveryPictureLoads) {
  EXPECT_TRUE(ContentTools::CheckImagesExist(Catalogue()).empty());
}

TEST_F(ShippedPackTest, EveryTextIsTranslatedWhereTheEnglishOneIsSet) {
  for (const auto& c : Categories()) {
    for (auto l : kLanguages) EXPECT_FALSE(c.localized.For(l).empty()) << c.name;
    for (const auto& q : c.questions) {
      for (auto l : kLanguages) {
        // Emptiness is compared both ways: a translation absent where English has text fails, and
        // so does one present where English has none.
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
      // Zero is excluded because AttachPinToImage hides a pin whose x is 0, and a question without
      // a pin member is read as (0, 0). The far edge, 1, is allowed.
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
    // Companions count towards the question total but need neither a preview nor 25 questions of
    // their own.
    if (IsCompanion(c)) {
      ++companions;
      continue;
    }
    ++playable;
    EXPECT_GE(c.questions.size(), 25u) << c.name;
    EXPECT_NE(Resources::LoadPreview(c.name), nullptr) << c.name;
    // CategoryToLeaderboardID drops a five-character prefix, so a shorter name would leave an
    // empty id.
    EXPECT_GT(c.name.size(), 5u);
  }
  EXPECT_GE(playable, 7);
  EXPECT_GE(companions, 2);
  EXPECT_GE(questions, 250u);
}

TEST_F(ShippedPackTest, PathologyQuestionsHaveTheirCompanion) {
  for (const auto& c : Categories())
    for (const auto& q : c.questions) {
      // A companion's own questions are skipped, or the name looked up would end in "Pathology
      // Pathology". For the others the companion must exist and have questions, because their
      // wrong answers are drawn from it and would otherwise be empty.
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
        // emplace keeps the entry already there and returns it, so a repeated text is compared
        // with the English answer that first used it. The same structure may appear in several
        // questions, but two English answers with one translation fail, since a wrong choice could
        // then read exactly like the right one.
        auto [it, added] = englishOf.emplace(q.AnswerTextIn(l), q.answer);
        EXPECT_TRUE(added || it->second == q.answer)
            << c.name << ": \"" << q.AnswerTextIn(l) << "\" answers both " << it->second << " and "
            << q.answer;
      }
    }
}

}  // namespace
}  // namespace Velorin
