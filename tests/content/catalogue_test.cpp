/*
 * Starts the managers through the ContentWorld fixture, then reads the outcome from the catalogue,
 * the current texts, the stored preferences and the captured log. StartManagers restores the
 * language and loads the data in one call, so a test that needs another language, another resource
 * root or a subscriber sets it up beforehand. Lookups and tags are checked on the catalogue once
 * it is loaded. Leaderboard ids come from a static function and need no managers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/sprite.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

class CatalogueTest : public Testing::ContentWorld {};

TEST_F(CatalogueTest, FirstRunLoadsEnglishAndTheData) {
  StartManagers();
  EXPECT_EQ(LocalizationManager::CurrentLanguage()->tag, "en");
  ASSERT_TRUE(LocalizationManager::localization.get());
  EXPECT_EQ(CurrentTexts().startQuiz, "Start quiz");
  ASSERT_TRUE(Catalogue().HasData());
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Loaded QuizData with 4 Category definitions and 2 Image definitions."));
  EXPECT_FALSE(PlayerPrefs::HasKey("LanguageTag")) << "a first run stores no language";
}

TEST_F(CatalogueTest, StoredLanguageIsRestoredBeforeTheDataLoads) {
  PlayerPrefs::SetString("LanguageTag", "es");
  // The answer is copied inside the event, because a language restored only after the load would
  // already look right by the time StartManagers returns.
  std::string firstAnswerSeen;
  GameManager::FinishedLoadingData.Add(
      [&] { firstAnswerSeen = GameManager::Instance->gameData->categories[0].questions[0].AnswerText(); });
  StartManagers();
  EXPECT_EQ(firstAnswerSeen, "Hígado");
  EXPECT_EQ(CurrentTexts().startQuiz, "Empezar");
  // Keys the Spanish file lacks keep the record's defaults.
  EXPECT_EQ(CurrentTexts().btn_MediumCategory, "Medium");
  EXPECT_EQ(CurrentTexts().bestScore, "");
}

TEST_F(CatalogueTest, MappingIgnoresUnknownMembersAndKeepsDefaults) {
  StartManagers();
  const auto& head = Catalogue().gameData->categories[0];
  EXPECT_EQ(head.name, "ABCDEHead and Neck");
  EXPECT_EQ(head.CategorySprite, nullptr) << "the file's CategorySprite member is ignored";
  // Stops the test on a wrong size, since the lines below index up to questions[3].
  ASSERT_EQ(head.questions.size(), 4u);
  EXPECT_FLOAT_EQ(head.questions[0].pin.x, 0.25f);
  EXPECT_FLOAT_EQ(head.questions[0].pin.y, 0.75f);
  EXPECT_EQ(head.questions[2].pin.x, 0) << "a question without pin member has the pin (0, 0)";
  EXPECT_EQ(head.questions[2].pin.y, 0);
  EXPECT_TRUE(head.questions[3].isPathology);
  EXPECT_EQ(Catalogue().gameData->categories[3].questions[0].type, QuizType::Text);
  EXPECT_EQ(head.localized.fr, "") << "a missing member stays empty";
}

TEST_F(CatalogueTest, MissingDataFileLogsAndLeavesNoData) {
  Resources::SetRoot(std::string(VELORIN_FIXTURES) + "/content/localization");
  bool raised = false;
  // A failed load must not raise the event: a subscriber like the one in the language test reads
  // categories[0] at once.
  GameManager::FinishedLoadingData.Add([&] { raised = true; });
  StartManagers();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not load QuizData from Resources."));
  EXPECT_FALSE(Catalogue().HasData());
  EXPECT_FALSE(raised);
  EXPECT_FALSE(Catalogue().CategoryExists("ABCDEHead and Neck"));
  EXPECT_FALSE(log.ContainsPrefix(LogLevel::Info, "Loaded QuizData"));
}

TEST_F(CatalogueTest, MalformedDataFileLogsTheParseErrorAndLeavesNoData) {
  auto dir = std::filesystem::path(VELORIN_BINARY_DIR) / "malformed-content";
  std::filesystem::create_directories(dir);
  // The text breaks off inside the first category, with the array and both objects still open. The
  // temporary stream is destroyed at the end of this statement, which flushes and closes the file
  // before StartManagers reads it.
  std::ofstream(dir / "QuizData-en.txt") << "{\"categories\": [ {\"name\": \"x\" ";
  Resources::SetRoot(dir.string());
  StartManagers();
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Could not read QuizData: "));
  EXPECT_FALSE(Catalogue().HasData());
  EXPECT_FALSE(log.ContainsPrefix(LogLevel::Info, "Loaded QuizData"));
}

TEST_F(CatalogueTest, Lookups) {
  StartManagers();
  GameManager& gm = Catalogue();
  EXPECT_TRUE(gm.CategoryExists("abcdehead and neck pathology")) << "letter case is ignored";
  EXPECT_FALSE(gm.CategoryExists("ABCDEEmpty")) << "a category without questions";
  EXPECT_FALSE(gm.CategoryExists("Nothing"));

  EXPECT_EQ(gm.GetSource("liver.png"), "Drawn for the tests");
  EXPECT_EQ(gm.GetSource("liver.jpg"), "") << "the extension is part of the name";
  EXPECT_EQ(gm.GetSource(""), "");

  auto sprite = Sprite::Create(std::make_shared<Texture>(2, 2, "icon"), {0, 0, 2, 2}, {0.5f, 0.5f});
  sprite->name = "icon";
  gm.AssignSpriteToCategory("abcdehead and neck", sprite);
  EXPECT_EQ(gm.gameData->categories[0].CategorySprite, nullptr) << "the name is compared exactly";
  gm.AssignSpriteToCategory("ABCDEHead and Neck", sprite);
  EXPECT_EQ(gm.gameData->categories[0].CategorySprite, sprite);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Assigned icon to ABCDEHead and Neck"));
}

TEST(LeaderboardIdTest, DropsThePrefixPathologyAndSpaces) {
  // "ABCDEHead and Neck Pathology" loses its first five characters, then the word in whatever
  // letter case, then its spaces, and ends as "HeadandNeck", so a category and its companion share
  // one id. The word also goes when it is part of a longer one, as in "Neuropathology", and a name
  // shorter than the prefix gives an empty id.
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEHead and Neck", "HeadandNeck"},
      {"ABCDEHead and Neck Pathology", "HeadandNeck"},
      {"ABCDEHead and Neck PATHOLOGY", "HeadandNeck"},
      {"ABCDENeuropathology", "Neuro"},
      {"ABC", ""},
  };
  for (auto [name, id] : cases) EXPECT_EQ(GameManager::CategoryToLeaderboardID(name), id) << name;
}

TEST_F(CatalogueTest, GetTagFallsBackToTheTagItself) {
  StartManagers();
  EXPECT_EQ(GameManager::GetTag("$LINKCOLOR"), "$LINKCOLOR");
  // Tags are read at each call, so an entry added after loading counts from the next lookup.
  Catalogue().tags.push_back({"$LINKCOLOR", "#3366FF"});
  EXPECT_EQ(GameManager::GetTag("$LINKCOLOR"), "#3366FF");
}

}  // namespace
}  // namespace Velorin
