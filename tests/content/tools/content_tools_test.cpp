/*
 * Runs the content tools over a catalogue and checks what they return, write and log. Each test
 * calls StartManagers before it touches Catalogue(), then exports into a temporary folder or has
 * the pictures checked. Tests that read the log clear it after start-up, so that only the tool's
 * own lines are compared. Two tests swap in hand-made categories to control the count and the
 * repeats.
 */
#include "content/tools/content_tools.h"

#include <gtest/gtest.h>

#include "support/content_world.h"
#include "temp_folder.h"

namespace Velorin {
namespace {

class ContentToolsTest : public Testing::ContentWorld {
 protected:
  Testing::TempFolder temp;
};

TEST_F(ContentToolsTest, ExportWritesTheLoadedContentOnOneLine) {
  StartManagers();
  auto written = ContentTools::ExPORT(Catalogue(), temp.path());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written.value(), temp.path() / "_App/Resources/ONELINER.txt");
  const std::string text = Testing::ReadFile(written.value());
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text, Json::Write(*Catalogue().gameData, JsonStyle::Compact));
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  EXPECT_EQ(text.rfind("{\"categories\":[{\"name\":\"ABCDEHead and Neck\",\"localized\":{\"en\":", 0), 0u)
      << "fields in declaration order";

  auto reread = Json::Read<VelorinGameData>(text);
  ASSERT_TRUE(reread);
  EXPECT_EQ(Json::Write(reread.value()), text);
}

TEST_F(ContentToolsTest, ExportWithoutDataWritesNothing) {
  // The root must move before StartManagers, so that start-up looks for quiz data in a folder that
  // has none.
  Resources::SetRoot(std::string(VELORIN_FIXTURES) + "/content/localization");
  StartManagers();
  EXPECT_FALSE(ContentTools::ExPORT(Catalogue(), temp.path()));
  // Not even the top folder may appear, so the refusal has to come before any directory is made.
  EXPECT_FALSE(std::filesystem::exists(temp / "_App"));
}

TEST_F(ContentToolsTest, MissingPicturesAreListed) {
  StartManagers();
  log.Clear();
  const auto bad = ContentTools::CheckImagesExist(Catalogue());

  // skull.jpg is not among the fixture's pictures; text questions are not checked.
  const auto& head = Catalogue().gameData->categories[0].questions;
  const auto& companion = Catalogue().gameData->categories[1].questions;
  // The result holds pointers into the catalogue, compared by address: copies of the same
  // questions would not match.
  EXPECT_EQ(bad, (std::vector<const QuizQuestion*>{&head[2], &head[3], &companion[1]}));
  const auto errors = log.Messages(LogLevel::Error);
  // Three bad pictures with two lines each, the accessor's and the tool's, make six.
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0].rfind("Could not load image: {\"type\":0,\"question\":\"skull.jpg\"", 0), 0u)
      << "the picture accessor's own line comes first";
  EXPECT_EQ(errors[1], "skull.jpg image not found...");
  const auto warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("BAD QUESTION LIST: [\n    {\n        \"type\": 0,", 0), 0u);
  EXPECT_NE(warnings[0].find("\"answer\": \"Fracture\""), std::string::npos);
}

TEST_F(ContentToolsTest, QuestionsWithoutTextAreCountedPerCategory) {
  StartManagers();
  // A category of 1,001 image questions whose last has no text, and a text question, unchecked.
  QuizCategory big{"ABCDEBig", {}, {}, nullptr};
  big.questions.resize(1001);
  for (auto& q : big.questions) q.question = "liver.png";
  big.questions.back().question.clear();
  QuizQuestion text;
  text.type = QuizType::Text;
  big.questions.insert(big.questions.begin(), text);
  // This copies the category, so the expected address below must come from the catalogue and not
  // from `big`.
  Catalogue().gameData->categories = {big};
  log.Clear();

  const auto bad = ContentTools::CheckImagesExist(Catalogue());
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0], &Catalogue().gameData->categories[0].questions.back());
  // The number counts image questions from 0. The text question in front moves the last one to
  // index 1001 of the vector, yet it is still reported as 1,000, with a thousands separator.
  EXPECT_EQ(log.Messages(LogLevel::Error),
            std::vector<std::string>{"NO QUESTION TEXT SET: ABCDEBig # 1,000"});
}

TEST_F(ContentToolsTest, EachPictureThatLoadsIsLoadedOnce) {
  StartManagers();
  // Six questions over two pictures that load and one that does not.
  QuizCategory many{"ABCDEMany", {}, {}, nullptr};
  for (const char* name : {"liver.png", "a.png", "skull.jpg", "liver.png", "a.png", "skull.jpg"})
    many.questions.emplace_back().question = name;
  Catalogue().gameData->categories = {many};
  std::vector<std::string> asked;
  const auto bad = ContentTools::CheckImagesExist(Catalogue(), [&](const QuizQuestion& question) {
    asked.push_back(question.question);
    return question.Texture() != nullptr;
  });

  const auto& questions = Catalogue().gameData->categories[0].questions;
  EXPECT_EQ(bad, (std::vector<const QuizQuestion*>{&questions[2], &questions[5]}));
  // Six questions give four calls: a name that loaded is remembered, a name that failed is not.
  EXPECT_EQ(asked, (std::vector<std::string>{"liver.png", "a.png", "skull.jpg", "skull.jpg"}))
      << "a missing picture is tried, and logged, for every question";
}

TEST_F(ContentToolsTest, PicturesAreNamedByTheCurrentLanguage) {
  StartManagers();
  LocalizationManager::ChangeLanguage("ru");
  log.Clear();
  ContentTools::CheckImagesExist(Catalogue());
  // Only the first question carries a Russian file name.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NO QUESTION TEXT SET: ABCDEHead and Neck # 1"));
  // Pathology questions are numbered on their own: the same category reports # 1 among the plain
  // ones and # 0 here.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NO QUESTION TEXT SET: ABCDEHead and Neck PATHOLOGY # 0"));
  // An empty name is reported without trying to load it.
  EXPECT_FALSE(log.ContainsPrefix(LogLevel::Error, "Could not load image"));
}

}  // namespace
}  // namespace Velorin
