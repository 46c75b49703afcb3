/*
 * Drives a ScreenManager, three stub screens, three popups and a menu as a player would, and
 * checks which of them are showing. A test first stores a language tag, or leaves it out, and then
 * calls Build, since the manager picks its first screen by that tag when it starts. Screens,
 * manager and menu meet in the static Screen::current, which changes at once on Open, while the
 * fades need time to run.
 */
#include <gtest/gtest.h>

#include <any>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/engine/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "screens/menu_button.h"
#include "screens/popup_window.h"
#include "screens/screen_manager.h"
#include "sound/music_manager.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// A screen that remembers what it was opened with.
class StubScreen : public Screen {
 public:
  // The base call makes the stub behave as a real screen, current and fades included; the
  // arguments are then kept for the tests to read, and opened counts repeated calls too.
  void Open(const ScreenArgs& args = {}) override {
    Screen::Open(args);
    lastArgs = args;
    ++opened;
  }
  ScreenArgs lastArgs;
  int opened = 0;
};

// Home, About and Language screens, two popups (the second without a PopupWindow) and the menu,
// as the main scene lists them.
class ScreenFrameworkTest : public Testing::TestWorld {
 protected:
  ScreenFrameworkTest() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

  // Not part of the constructor, because a tag has to be stored before the manager starts. The
  // closing frame lets it start and open the first screen.
  void Build() {
    for (const char* name : {"Home", "About", "Language"}) {
      GameObject* object = GameObject::Create(name);
      object->AddComponent<CanvasGroup>();
      auto* screen = object->AddComponent<StubScreen>();
      screen->screenName = name;
      screens.push_back(screen);
    }
    GameObject* quiz = GameObject::Create("Popup - StartQuiz");
    quiz->AddComponent<PopupWindow>();
    GameObject* bare = GameObject::Create("Popup - Bare");
    GameObject* other = GameObject::Create("Popup - Other");
    other->AddComponent<PopupWindow>();
    for (GameObject* p : {quiz, bare, other}) p->SetActive(false);
    popups = {quiz, bare, other};

    GameObject* menuObject = GameObject::Create("Menu");
    menu = menuObject->AddComponent<MenuButton>();
    menu->buttonsContainer = GameObject::Create("buttonsContainer", menuObject);

    manager = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
    manager->screens = {screens.begin(), screens.end()};
    manager->PopupWindows = popups;
    Frames(1);
  }
  StubScreen* Named(const std::string& name) {
    for (auto* s : screens)
      if (s->screenName == name) return s;
    return nullptr;
  }
  void Escape() {
    world.QueueInput(Testing::KeyEvent(Key::Escape));
    Frames(1);
  }

  std::vector<StubScreen*> screens;
  std::vector<GameObject*> popups;
  MenuButton* menu = nullptr;
  ScreenManager* manager = nullptr;
};

TEST_F(ScreenFrameworkTest, FirstStartOpensTheLanguageScreenInItsFirstRunForm) {
  Build();
  StubScreen* language = Named("Language");
  ASSERT_EQ(Screen::current.get(), language);
  // Stops the test before lastArgs[0] would be read from an empty list.
  ASSERT_EQ(language->lastArgs.size(), 1u);
  // any_cast throws on another type, so this checks that the argument is a bool as well as its
  // value.
  EXPECT_TRUE(std::any_cast<bool>(language->lastArgs[0]));
  EXPECT_FALSE(Named("Home")->gameObject()->activeSelf()) << "the other screens start hidden";
  EXPECT_FALSE(Named("About")->gameObject()->activeSelf());
}

class StoredTagTest : public ScreenFrameworkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoredTagTest, AnyStoredTagOpensHomeWithoutArguments) {
  PlayerPrefs::SetString("LanguageTag", GetParam());
  Build();
  EXPECT_EQ(Screen::current.get(), Named("Home"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Opening screen: Home with 0 arguments."));
  EXPECT_EQ(Named("Language")->opened, 0);
}

// The tag xx-unknown shows that the tag is not checked against the languages; having one stored is
// enough.
INSTANTIATE_TEST_SUITE_P(Tags, StoredTagTest, ::testing::Values("en", "ar", "xx-unknown", ""));

TEST_F(ScreenFrameworkTest, AScreenOpenedAgainDuringItsOwnFadeOutStaysShown) {
  PlayerPrefs::SetString("LanguageTag", "en");
  Build();
  StubScreen* home = Named("Home");
  // Lets the opening fade end, so that the fade cut off below is the closing one.
  Seconds(0.5f);
  Named("About")->Open();  // home starts fading out
  Seconds(0.1f);
  home->Open();  // before that fade has ended
  // Time enough for both fades. If the interrupted fade-out still ran to its end, it would hide
  // Home although it is current.
  Seconds(0.5f);
  EXPECT_EQ(Screen::current.get(), home);
  EXPECT_TRUE(home->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(home->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(Named("About")->gameObject()->activeSelf());
}

TEST_F(ScreenFrameworkTest, PopupsOpenByNameIgnoringCaseAndCanCloseTheOthers) {
  Build();
  manager->OpenPopupWindow("popup - other", "", nullptr, false);
  EXPECT_TRUE(popups[2]->activeSelf());
  manager->OpenPopupWindow("POPUP - STARTQUIZ", "AN02 Thorax", nullptr, true);
  EXPECT_TRUE(popups[0]->activeSelf());
  EXPECT_FALSE(popups[2]->activeSelf()) << "closeOthers hides every other popup";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "CLOSING ALL POPUPS"));

  // Cleared so that the single error counted below is the bare popup's; the unknown name must add
  // none.
  log.Clear();
  manager->OpenPopupWindow("Popup - Bare", "", nullptr, false);
  EXPECT_FALSE(popups[1]->activeSelf()) << "an object without a PopupWindow does not open";
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "The popup Popup - Bare has no PopupWindow"));
  manager->OpenPopupWindow("No such popup", "", nullptr, false);
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u) << "an unknown name does nothing, silently";
}

TEST_F(ScreenFrameworkTest, MenuChoicesOpenScreensCloseTheMenuAndLeaveMuteToTheSoundSide) {
  PlayerPrefs::SetString("LanguageTag", "en");
  Build();
  GameObject* sound = GameObject::Create("MusicManager");
  // Off while the source, the manager and its clip are added, so that the manager starts with all
  // of them.
  sound->SetActive(false);
  sound->AddComponent<AudioSource>();
  auto* music = sound->AddComponent<MusicManager>();
  music->Sounds.push_back(std::make_shared<AudioClip>(AudioClip{"audio/swipe", "audio/swipe.ogg", {}}));
  sound->SetActive(true);
  GameObject* entries = menu->buttonsContainer;
  EXPECT_FALSE(entries->activeSelf()) << "hidden when the menu starts";

  menu->OnButtonSelected("OpenMenu");
  EXPECT_TRUE(entries->activeSelf());
  menu->OnButtonSelected("Mute");
  EXPECT_FALSE(music->CanPlaySound);
  menu->OnButtonSelected("Mute");
  EXPECT_TRUE(music->CanPlaySound);
  EXPECT_TRUE(entries->activeSelf()) << "Mute keeps the menu open";
  menu->OnButtonSelected("About");
  EXPECT_EQ(Screen::current.get(), Named("About"));
  EXPECT_FALSE(entries->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "buttonName:About"));
  menu->OnButtonSelected("OpenMenu");
  menu->OnButtonSelected("");
  EXPECT_TRUE(entries->activeSelf()) << "an empty name does nothing";
  menu->OnButtonSelected("CloseMenu");
  EXPECT_FALSE(entries->activeSelf());
  // Every choice sounds, but the one that switched the sound off.
  EXPECT_EQ(Audio::recording()->EffectPlayCount("audio/swipe"), 6);
}

TEST_F(ScreenFrameworkTest, EscapeClosesTheTopPopupThenTheMenuThenGoesHome) {
  PlayerPrefs::SetString("LanguageTag", "en");
  Build();
  Named("About")->Open();
  manager->OpenPopupWindow("Popup - StartQuiz", "", nullptr, false);
  // This popup is last both in opening order and in the manager's list, and so it counts as the
  // top one.
  manager->OpenPopupWindow("Popup - Other", "", nullptr, false);
  menu->OnButtonSelected("OpenMenu");

  Escape();
  EXPECT_FALSE(popups[2]->activeSelf()) << "the top popup first";
  EXPECT_TRUE(popups[0]->activeSelf());
  Escape();
  EXPECT_FALSE(popups[0]->activeSelf());
  EXPECT_TRUE(menu->buttonsContainer->activeSelf());
  Escape();
  EXPECT_FALSE(menu->buttonsContainer->activeSelf());
  EXPECT_EQ(Screen::current.get(), Named("About"));
  Escape();
  EXPECT_EQ(Screen::current.get(), Named("Home"));
  // Compared as a count, because Home staying current would not reveal a second Open.
  const int homeOpened = Named("Home")->opened;
  Escape();
  EXPECT_EQ(Named("Home")->opened, homeOpened) << "on the home screen the key does nothing";
}

TEST_F(ScreenFrameworkTest, ADestroyedScreenIsCurrentNoMore) {
  PlayerPrefs::SetString("LanguageTag", "en");
  Build();
  Screen* about = Named("About");
  ASSERT_EQ(Screen::current.get(), Named("Home"));
  GameObject::Destroy(Named("Home")->gameObject());
  // Named reads the listed screens by pointer, so the destroyed one has to leave the list. Looking
  // it up here still works because the object lives until the next frame.
  std::erase(screens, Named("Home"));
  Frames(1);
  // Screen::current lets go of a destroyed screen instead of keeping a dangling pointer, and the
  // Open below has to cope with the null.
  EXPECT_EQ(Screen::current.get(), nullptr);
  about->Open();  // with nothing to close first
  EXPECT_EQ(Screen::current.get(), about);
}

}  // namespace
}  // namespace Velorin
