/*
 * Checks how LocalizationManager keeps, loads and announces the current language, and how
 * ComposeLabel joins a name and a value in both reading directions. Tests of a stored choice write
 * the tag to PlayerPrefs before StartManagers, because it is read when the manager is created. The
 * others start the managers first, mostly add handlers that record what they hear, and then call
 * ChangeLanguage.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "localization/label_composer.h"
#include "support/content_world.h"

namespace Velorin {
namespace {

class LocalizationTest : public Testing::ContentWorld {};

TEST_F(LocalizationTest, ChangeLanguageStoresTheTagFiresFontThenTextEvents) {
  StartManagers();
  auto arabicFont = std::make_shared<FontAsset>();
  LocalizationManager::Instance->Languages[4].font = arabicFont;
  std::vector<std::string> order;
  std::shared_ptr<FontAsset> fontSeen;
  LocalizationManager::OnFontChanged.Add([&](std::shared_ptr<FontAsset> f) {
    order.push_back("font");
    fontSeen = f;
  });
  // Both handlers write to one list, which shows their order. This one also reads a text as it
  // runs, so the new texts must be loaded before the event is raised.
  LocalizationManager::OnLanguageChanged.Add([&] { order.push_back("texts:" + CurrentTexts().score); });

  LocalizationManager::ChangeLanguage("ar");
  EXPECT_EQ(PlayerPrefs::GetString("LanguageTag"), "ar");
  EXPECT_EQ(order, (std::vector<std::string>{"font", "texts:ﺔﺠﻴﺘﻨﻟﺍ"}));
  EXPECT_EQ(fontSeen, arabicFont);
  EXPECT_TRUE(LocalizationManager::isRightToLeftLanguage());
  // Without a fourth argument ComposeLabel follows the current language, so the value comes first
  // here.
  EXPECT_EQ(ComposeLabel(CurrentTexts().score, "120", LabelJoin::Colon), "120 :ﺔﺠﻴﺘﻨﻟﺍ");

  // The same tag again reloads and fires both events again.
  LocalizationManager::ChangeLanguage("ar");
  // Two changes with two events each make 4 entries.
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(LocalizationTest, UnknownTagIsStoredAndFallsBackToEnglish) {
  StartManagers();
  int changed = 0;
  LocalizationManager::OnLanguageChanged.Add([&] { ++changed; });
  LocalizationManager::ChangeLanguage("de");
  EXPECT_EQ(PlayerPrefs::GetString("LanguageTag"), "de");
  // No entry of the list matches "de", so the current language is the "en" entry while the
  // preference keeps "de".
  EXPECT_EQ(LocalizationManager::CurrentLanguage()->tag, "en");
  EXPECT_FALSE(LocalizationManager::isRightToLeftLanguage());
  EXPECT_EQ(changed, 1) << "no text file for de: the English record is loaded in its place";
  EXPECT_EQ(CurrentTexts().startQuiz, "Start quiz");
  // The second switch meets the same missing texts, yet the warning count below must stay at 1.
  LocalizationManager::ChangeLanguage("de");
  const auto warnings = log.Messages(LogLevel::Warning);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                       "No UI texts for the language de (localization/strings-de); showing English"),
            1)
      << "reported once";
}

TEST_F(LocalizationTest, StoredTagWithoutTextsShowsTheEnglishRecordFromTheStart) {
  // Before the fix every label stayed blank: the first load found nothing and kept no record.
  PlayerPrefs::SetString("LanguageTag", "pt");
  StartManagers();
  // Stops the test when there is no record, as the next check reads from it.
  ASSERT_NE(LocalizationManager::localization.get(), nullptr);
  EXPECT_EQ(CurrentTexts().startQuiz, "Start quiz");
  EXPECT_EQ(PlayerPrefs::GetString("LanguageTag"), "pt") << "the stored choice is left alone";
}

TEST_F(LocalizationTest, StoredTagLoadsItsTextsWhenTheManagerIsCreated) {
  PlayerPrefs::SetString("LanguageTag", "ar");
  StartManagers();
  EXPECT_EQ(CurrentTexts().score, "ﺔﺠﻴﺘﻨﻟﺍ");
  EXPECT_EQ(LocalizationManager::CurrentLanguage()->tag, "ar");
}

TEST_F(LocalizationTest, ALanguageFontIsReadOnceWhenItsLanguageBecomesCurrent) {
  StartManagers();
  auto fallback = std::make_shared<FontAsset>();
  LocalizationManager::Instance->defaultFont = fallback;
  auto& french = LocalizationManager::Instance->Languages[2];
  auto& italian = LocalizationManager::Instance->Languages[3];
  // With the fixtures as root, fonts/stub can be found and fonts/none cannot.
  Resources::SetRoot(std::string(VELORIN_FIXTURES) + "/resources");
  french.fontName = "fonts/stub";
  italian.fontName = "fonts/none";
  std::vector<std::shared_ptr<FontAsset>> heard;
  LocalizationManager::OnFontChanged.Add([&](std::shared_ptr<FontAsset> f) { heard.push_back(f); });

  // Setting a font name loads nothing; the font is read only when its language becomes current.
  EXPECT_EQ(french.font, nullptr);
  LocalizationManager::ChangeLanguage("fr");
  ASSERT_NE(french.font, nullptr);
  EXPECT_EQ(heard.back(), french.font);
  auto first = french.font;
  LocalizationManager::ChangeLanguage("fr");
  EXPECT_EQ(heard.back(), first) << "read once, then kept";

  // A missing font falls back to the default one and is reported once.
  LocalizationManager::ChangeLanguage("it");
  LocalizationManager::ChangeLanguage("it");
  EXPECT_EQ(heard.back(), fallback);
  // The whole list of errors is compared: one line after two switches to "it", and none for "fr".
  EXPECT_EQ(log.Messages(LogLevel::Error),
            (std::vector<std::string>{"The font fonts/none of the language it is missing"}));
}

// The direction is passed in, so no manager is needed and a plain TEST will do. Mirroring swaps
// the parts and also moves the space to the other side of the colon: "Score: 12" becomes "12
// :Score".
TEST(LabelComposerTest, MirrorsForRightToLeft) {
  EXPECT_EQ(ComposeLabel("Score", "12", LabelJoin::Colon, false), "Score: 12");
  EXPECT_EQ(ComposeLabel("Score", "12", LabelJoin::Colon, true), "12 :Score");
  EXPECT_EQ(ComposeLabel("Arm", "Quiz", LabelJoin::Space, false), "Arm Quiz");
  EXPECT_EQ(ComposeLabel("Arm", "Quiz", LabelJoin::Space, true), "Quiz Arm");
}

}  // namespace
}  // namespace Velorin
