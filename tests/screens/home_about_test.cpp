/*
 * Checks the about screen and the home screen by building small object trees by hand, filling in
 * the fields the screens read, and stepping frames. The texts come from a Localization placed
 * directly in the static LocalizationManager, so no language files are involved. Swapping that
 * object notifies nobody: the about test raises OnLanguageChanged itself, while the home test
 * steps another frame.
 */
#include <gtest/gtest.h>

#include "localization/localization_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rich_text.h"
#include "screens/category_button.h"
#include "screens/popup_window.h"
#include "screens/screen_about.h"
#include "screens/screen_home.h"
#include "screens/screen_manager.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class HomeAboutTest : public Testing::TestWorld {
 protected:
  // Installs a fresh Localization rather than editing the current one, so fields not set here go
  // back to their defaults. Call it before the first frame, or raise OnLanguageChanged afterwards.
  void UseTexts(const std::string& aboutBody, const std::string& title = "Acerca de") {
    auto texts = std::make_shared<Localization>();
    texts->aboutBody = aboutBody;
    texts->About = title;
    texts->bonusSection = "Extra";
    LocalizationManager::localization = texts;
  }
  // The paragraphs on show, in order.
  std::vector<std::string> Paragraphs(GameObject* container) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
      GameObject* child = container->GetChild(i);
      // Skips the inactive template, and replaced paragraphs that are marked for destruction but
      // remain children until a frame has run.
      if (child->activeSelf() && !child->destroyPending())
        out.push_back(child->GetComponentInChildren<RichText>(true)->text);
    }
    return out;
  }
};

TEST_F(HomeAboutTest, AboutMakesOneParagraphPerBlockAndReplacesThemOnALanguageChange) {
  // One newline stays inside a paragraph, two split it, and the run of four must not yield an
  // empty paragraph: three blocks in all.
  UseTexts("One\nline\n\nTwo\n\n\n\nThree <color=$LINKCOLOR>x</color>");
  GameObject* screen = GameObject::Create("About");
  auto* about = screen->AddComponent<Screen_About>();
  about->aboutTitle = GameObject::Create("aboutTitle", screen)->AddComponent<Text>();
  about->bodyContainer = GameObject::Create("Body", screen);
  GameObject* card = GameObject::Create("Paragraph", about->bodyContainer);
  about->body = GameObject::Create("body", card)->AddComponent<RichText>();
  Frames(1);

  EXPECT_EQ(about->aboutTitle->text, "ACERCA DE");
  EXPECT_EQ(Paragraphs(about->bodyContainer),
            (std::vector<std::string>{"One\nline", "Two", "Three <color=$LINKCOLOR>x</color>"}))
      << "without a catalogue the placeholder stays as it is";
  EXPECT_FALSE(card->activeSelf()) << "the template stays hidden";

  UseTexts("Uno\n\nDos", "About");
  LocalizationManager::OnLanguageChanged.Raise();
  // Read before any frame runs, so the three old paragraphs may still be attached and only the
  // filter in Paragraphs keeps them out.
  EXPECT_EQ(Paragraphs(about->bodyContainer), (std::vector<std::string>{"Uno", "Dos"}));
  Frames(1);
  // Three children are the hidden template plus "Uno" and "Dos".
  EXPECT_EQ(about->bodyContainer->childCount(), 3u) << "the old paragraphs are gone";

  // An empty body must give no paragraph at all, not a single blank one.
  UseTexts("");
  LocalizationManager::OnLanguageChanged.Raise();
  EXPECT_TRUE(Paragraphs(about->bodyContainer).empty());
}

TEST_F(HomeAboutTest, HomeShowsTheEnglishOnlyButtonByLanguageAndOpensTheCategoryPopupAlone) {
  UseTexts("");
  LanguageData spanish{.name = "Español", .tag = "es"};
  LanguageData english{.name = "English", .tag = "en"};
  LocalizationManager::currentLanguage = &spanish;

  GameObject* screenObject = GameObject::Create("Home");
  screenObject->AddComponent<CanvasGroup>();
  auto* home = screenObject->AddComponent<Screen_Home>();
  home->screenName = "Home";
  home->whoButton = GameObject::Create("whoButton", screenObject);
  home->bonusECG = GameObject::Create("bonusECG", screenObject)->AddComponent<Text>();
  auto* card = GameObject::Create("AN02 Thorax", screenObject)->AddComponent<CategoryButton>();
  card->category = "AN02 Thorax";
  // Its category is left unset, for the case below where a selection must be ignored.
  auto* empty = GameObject::Create("Spare", screenObject)->AddComponent<CategoryButton>();

  GameObject* startQuiz = GameObject::Create("Popup - StartQuiz");
  startQuiz->AddComponent<PopupWindow>();
  GameObject* other = GameObject::Create("Popup - Other");
  // The popups start the opposite way round from the expected result, so selecting a card has to
  // change both.
  startQuiz->SetActive(false);
  auto* manager = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
  manager->screens = {home};
  manager->PopupWindows = {startQuiz, other};
  PlayerPrefs::SetString("LanguageTag", "es");
  Frames(1);

  EXPECT_FALSE(home->whoButton->activeSelf());
  EXPECT_EQ(home->bonusECG->text, "Extra");
  // No event is raised here, so the button can only reappear if the screen looks at the current
  // language during a frame.
  LocalizationManager::currentLanguage = &english;
  Frames(1);
  EXPECT_TRUE(home->whoButton->activeSelf()) << "shown again in the first frame in English";

  std::vector<std::string> chosen;
  auto sub =
      CategoryButton::CategorySelected.Subscribe([&](std::string c, SpritePtr) { chosen.push_back(c); });
  empty->OnSelected();
  EXPECT_TRUE(chosen.empty()) << "a card without a category announces nothing";
  card->OnSelected();
  EXPECT_EQ(chosen, std::vector<std::string>{"AN02 Thorax"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Category selected"));
  EXPECT_TRUE(startQuiz->activeSelf());
  EXPECT_FALSE(other->activeSelf()) << "every other popup is hidden";
}

}  // namespace
}  // namespace Velorin
