/*
 * Opens the language screen in its real layout and follows a choice from the tapped flag to the
 * stored tag, the current language, the labels and the fonts. The fixture loads a scene that
 * creates the LocalizationManager first, then the screen and a stub home. The tests keep showing a
 * language, which must store nothing, apart from choosing one, which stores LanguageTag and raises
 * OnLanguageChanged. The current screen and language are static, so tests that reopen the screen
 * clear Screen::current first when they need a fresh opening.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "localization/language_list.h"
#include "localization/localization_manager.h"
#include "platform/engine/input.h"
#include "platform/resources/assets.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/screen_language_selection.h"
#include "screens/screen_manager.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// Stands in for the home screen: it counts how often it was opened.
class StubHome : public Screen {
 public:
  int opened = 0;
  void Open(const ScreenArgs& args) override {
    Screen::Open(args);
    ++opened;
  }
};

// The language screen as the main scene lays it out, over the shipped texts and flags, with a
// stub home screen beside it.
class LanguageScreenTest : public Testing::TestWorld {
 protected:
  // The old root is read in the initializer list, before SetRoot replaces it, so that the
  // destructor can put it back.
  LanguageScreenTest() : previousRoot(Resources::Root()) {
    Resources::SetRoot(VELORIN_RESOURCES);
    // screen and home are filled in when the scene is loaded and this function runs, so nothing
    // may use them before.
    world.RegisterScene(1, "Main", [this](Scene&) {
      auto* lm = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
      lm->Languages = DefaultLanguages();
      auto* manager = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
      GameObject* canvas = Build::RootCanvas("Canvas");
      screen = BuildLanguageLayout(canvas);
      home = Build::ScreenObject<StubHome>(canvas, "Home");
      home->gameObject()->SetActive(false);
      manager->screens = {screen, home};
    });
    world.LoadScene(1);
  }
  ~LanguageScreenTest() override { Resources::SetRoot(previousRoot); }

  // Toggles are found by object name, which equals the language tag. A tag without a toggle gives
  // null, which Tap and the tests do not check for.
  Toggle* ToggleFor(const std::string& tag) {
    for (Toggle* t : screen->languageButtonToggles)
      if (t->gameObject()->name == tag) return t;
    return nullptr;
  }
  // A tap on a toggle as the player makes it.
  void Tap(Toggle* toggle) {
    // Goes through the click handler, so that the rules for a tap apply, such as the last flag
    // staying on.
    toggle->OnPointerClick(PointerEventData{});
    Frames(1);
  }
  // The flags that are on, by tag.
  std::vector<std::string> OnTags() {
    // Returning them all lets a test see two flags on at once, or none.
    std::vector<std::string> out;
    for (Toggle* t : screen->languageButtonToggles)
      if (t->isOn()) out.push_back(t->gameObject()->name);
    return out;
  }

  std::filesystem::path previousRoot;
  Screen_LanguageSelection* screen = nullptr;
  StubHome* home = nullptr;
};

TEST_F(LanguageScreenTest, OpeningShowsTheCurrentLanguageAndStoresNothing) {
  struct Case {
    const char* what;
    ScreenArgs args;
    bool background;
  };
  // A bool argument of true is what hides the background; no argument, false and a string reading
  // true all keep it.
  const Case cases[] = {{"first run", {true}, false},
                        {"from the menu", {}, true},
                        {"false", {false}, true},
                        {"not a boolean", {std::string("true")}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the screen back to closed, so that each case goes through a full opening.
    Screen::current = nullptr;
    screen->gameObject()->SetActive(false);
    screen->Open(c.args);
    Seconds(0.5f);
    EXPECT_EQ(screen->coloredBG->activeSelf(), c.background);
    EXPECT_EQ(OnTags(), std::vector<std::string>{"en"});
    EXPECT_FALSE(PlayerPrefs::HasKey("LanguageTag")) << "opening is no choice";
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Toggled the button for the active language: en"));
  EXPECT_EQ(screen->chooseLanguage->text, CurrentTexts().chooseLanguage);
  EXPECT_FALSE(screen->translationDisclaimers[0]->text.empty());
}

TEST_F(LanguageScreenTest, ReopenedAfterAChoiceShowsThatChoice) {
  screen->Open({true});
  Frames(1);
  Tap(ToggleFor("ru"));
  Screen::current = nullptr;
  screen->gameObject()->SetActive(false);
  // With the key gone, ru can come just from the current language in memory, and the last check
  // shows that reopening does not write the key again.
  PlayerPrefs::DeleteKey("LanguageTag");

  screen->Open({});
  Frames(1);
  EXPECT_EQ(OnTags(), std::vector<std::string>{"ru"});
  EXPECT_FALSE(PlayerPrefs::HasKey("LanguageTag"));
}

TEST_F(LanguageScreenTest, ChoosingALanguageStoresItAndEveryTextFollows) {
  screen->Open({true});
  Frames(1);
  // A copy, because the label's own text is replaced by the tap.
  const std::string englishNotice = screen->translationDisclaimers[0]->text;

  Tap(ToggleFor("es"));
  EXPECT_EQ(PlayerPrefs::GetString("LanguageTag"), "es");
  EXPECT_EQ(LocalizationManager::CurrentLanguage()->tag, "es");
  EXPECT_EQ(OnTags(), std::vector<std::string>{"es"});
  EXPECT_EQ(screen->continueButtonText->text, "Continuar");
  EXPECT_NE(screen->translationDisclaimers[0]->text, englishNotice);
  EXPECT_EQ(screen->translationDisclaimers[0]->text, CurrentTexts().TranslationDisclaimer);
  EXPECT_EQ(screen->chooseLanguage->text, CurrentTexts().chooseLanguage);

  // A language chosen elsewhere relabels the screen too.
  LocalizationManager::ChangeLanguage("fr");
  // No frame has run since the change, so the labels are rewritten within the call.
  EXPECT_EQ(screen->chooseLanguage->text, CurrentTexts().chooseLanguage);
}

TEST_F(LanguageScreenTest, AToggleSwitchedOffCallsNothing) {
  screen->Open({});
  Frames(1);
  int changes = 0;
  LocalizationManager::OnLanguageChanged.Add([&changes] { ++changes; });

  ToggleFor("es")->SetIsOn(false);  // already off
  ToggleFor("en")->SetIsOn(false);  // the last one on stays on, silently
  Tap(ToggleFor("en"));
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("LanguageTag"));

  // Choosing Italian switches English off: only the Italian choice is made.
  Tap(ToggleFor("it"));
  // Two toggles change state here, yet one language change is raised.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(PlayerPrefs::GetString("LanguageTag"), "it");
}

TEST_F(LanguageScreenTest, ArabicGivesRightToLeftTextsCaptionAndFont) {
  auto arabicFont = std::make_shared<FontAsset>();
  // The entry at index 4 has to be the Arabic one, since the font checked after tapping ar is the
  // one set here.
  LocalizationManager::Instance->Languages[4].font = arabicFont;
  screen->Open({true});
  Frames(1);

  Tap(ToggleFor("ar"));
  EXPECT_TRUE(LocalizationManager::isRightToLeftLanguage());
  EXPECT_EQ(screen->continueButtonText->text, screen->continue_arabic);
  EXPECT_EQ(screen->continueButtonText->font, arabicFont);
  // The Arabic notice is stored in display form: its first character is the last one read.
  const std::string& notice = screen->translationDisclaimers[0]->text;
  EXPECT_EQ(notice, CurrentTexts().TranslationDisclaimer);
  // A full stop is a single byte in UTF-8, so front() reads it whole.
  EXPECT_EQ(notice.front(), '.');
  EXPECT_EQ(screen->translationDisclaimers[0]->font, arabicFont);

  // Back to a language without a font of its own: the manager's default font.
  auto fallback = std::make_shared<FontAsset>();
  // Set just before the switch back, so the font seen below must come from that switch.
  LocalizationManager::Instance->defaultFont = fallback;
  Tap(ToggleFor("en"));
  EXPECT_FALSE(LocalizationManager::isRightToLeftLanguage());
  EXPECT_EQ(screen->continueButtonText->font, fallback);
  EXPECT_EQ(screen->continueButtonText->text, "Continue");
}

TEST_F(LanguageScreenTest, AnEmptyCaptionReadsContinue) {
  screen->continue_french.clear();
  screen->Open({});
  Frames(1);
  Tap(ToggleFor("fr"));
  EXPECT_EQ(screen->continueButtonText->text, "Continue");
}

TEST_F(LanguageScreenTest, ContinueAndEnterOpenHome) {
  screen->Open({true});
  Frames(1);
  screen->continueButton->onClick.Invoke();
  EXPECT_EQ(home->opened, 1) << "continue opens home even without a choice";
  EXPECT_EQ(Screen::current.get(), home);
  Seconds(0.5f);
  EXPECT_FALSE(screen->gameObject()->activeSelf());

  // Opened again (twice: the click handler stays one), Enter continues as well.
  screen->Open({});
  screen->Open({});
  Frames(1);
  // A handler added by each Open would make one press open Home several times.
  EXPECT_EQ(screen->continueButton->onClick.listenerCount(), 1u);
  world.QueueInput(Testing::KeyEvent(Key::Enter));
  Frames(1);
  // One opening from the button and one from Enter.
  EXPECT_EQ(home->opened, 2);
  world.QueueInput(Testing::KeyEvent(Key::Enter));
  Frames(1);
  EXPECT_EQ(home->opened, 2) << "Enter only counts while the language screen is current";
}

}  // namespace
}  // namespace Velorin
