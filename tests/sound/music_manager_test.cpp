/*
 * Drives the music manager over a recording audio backend and compares three results after each
 * step: the stored "CanPlaySound" text, the sprite on the icon and the clip the backend reports as
 * playing. Most tests build the manager by hand through Start, after storing whatever switch text
 * it should find, and then act through its methods or through key events. The parameterized suites
 * repeat this for several stored texts and for scenes without a source or icon. The last two
 * fixtures load the main scene instead, so that the same switch is checked with the shipped clips
 * and the real menu.
 */
#include "sound/music_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/recording_backend.h"
#include "platform/engine/game_object.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/event_system.h"
#include "scenes/scenes.h"
#include "screens/menu_button.h"
#include "support/scene_world.h"

namespace Velorin {
namespace {

// Clips as the resource loader names them: with their folder.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
  // Clip("correct") is named "audio/correct", while the tests ask the manager for plain "correct".
  // The manager's lookup therefore has to disregard the folder, and checks against the backend
  // have to include it.
  return std::make_shared<AudioClip>(AudioClip{"audio/" + name, "audio/" + name + ".ogg", {}});
}

// The parts of the manager's object that a scene may leave out.
struct Parts {
  // The suites fill this struct by position, source first and icon second, so Parts{false, true}
  // means an icon without a source. With the defaults, a plain Start() builds both.
  bool source = true;
  bool icon = true;
};

class MusicManagerTest : public Testing::TestWorld {
 protected:
  // Builds the manager's object hidden, so that the manager is created only once every field is
  // set, as a scene does it.
  MusicManager* Start(Parts parts = {}) {
    GameObject* object = GameObject::Create("MusicManager");
    object->SetActive(false);
    // A part that is left out keeps its fixture pointer null, and tests later read that pointer to
    // decide what to expect.
    if (parts.source) source = object->AddComponent<AudioSource>();
    // The icon lives on an object of its own, so a test can destroy it without taking the manager
    // along.
    if (parts.icon) icon = GameObject::Create("SoundIcon")->AddComponent<Image>();
    music = object->AddComponent<MusicManager>();
    for (const char* name : {"menu_music", "quiz_music", "correct", "wrong", "swipe", "quiz_scorebar"})
      music->Sounds.push_back(Clip(name));
    music->SoundImage = icon;
    music->OnSound = onSprite;
    music->OffSound = offSprite;
    // Activation is what makes the manager read the stored switch, so a test must write
    // PlayerPrefs before it calls Start.
    object->SetActive(true);
    return music;
  }

  RecordingBackend& recorder() { return *Audio::recording(); }
  // What the player hears as music: the clip's name while it plays, else nothing.
  std::string Music() {
    // A clip that is loaded but stopped also gives the empty string, so one comparison checks both
    // which clip it is and whether it is heard.
    const AudioBackend& audio = Audio::backend();
    return audio.IsMusicPlaying() ? audio.CurrentMusicName() : std::string();
  }
  void PressKey(Key key) {
    // The key is only queued here; the frame that follows handles it, so its effects can be
    // checked as soon as PressKey returns.
    world.QueueInput(Testing::KeyEvent(key));
    Frames(1);
  }

  // Two separate allocations: the checks compare pointers, so blank sprites are enough to tell on
  // from off.
  SpritePtr onSprite = std::make_shared<Sprite>();
  SpritePtr offSprite = std::make_shared<Sprite>();
  AudioSource* source = nullptr;
  Image* icon = nullptr;
  MusicManager* music = nullptr;
};

TEST_F(MusicManagerTest, FirstStartStoresTrueAndPlaysTheMenuMusicInALoop) {
  Start();
  // Both are statics shared by the whole program, so activation must have pointed them at the
  // objects of this very test.
  EXPECT_EQ(MusicManager::Instance.get(), music);
  EXPECT_EQ(MusicManager::AudioPlayer.get().get(), source);
  // The first start writes lower-case "true", whereas a toggle writes "True" or "False". Tests use
  // that difference to see whether a toggle took place.
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "true");
  EXPECT_TRUE(music->CanPlaySound);
  EXPECT_EQ(icon->sprite, onSprite);
  EXPECT_EQ(Music(), "audio/menu_music");
  EXPECT_TRUE(Audio::backend().IsMusicLooping());
  EXPECT_TRUE(source->isPlaying());
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores.
struct StoredCase {
  const char* name;
  const char* stored;
  bool on;
};

class MusicManagerStoredTest : public MusicManagerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(MusicManagerStoredTest, StoredSwitchIsReadWithoutRegardToCaseAndAnythingElseIsOff) {
  PlayerPrefs::SetString("CanPlaySound", GetParam().stored);
  Start();
  const bool on = GetParam().on;
  EXPECT_EQ(music->CanPlaySound, on);
  EXPECT_EQ(icon->sprite, on ? onSprite : offSprite);
  // Off means a disabled source, not merely a stopped clip.
  EXPECT_EQ(source->enabled, on);
  EXPECT_EQ(Music(), on ? "audio/menu_music" : "");
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), GetParam().stored) << "reading never rewrites it";
}

// Only the word "true", in whatever case, counts as on. "TRUE" gives the on sprite and the menu
// music, while "1" and "maybe" give the off sprite and silence.
INSTANTIATE_TEST_SUITE_P(
    Values, MusicManagerStoredTest,
    ::testing::Values(StoredCase{"LowerTrue", "true", true}, StoredCase{"CapitalTrue", "True", true},
                      StoredCase{"UpperTrue", "TRUE", true}, StoredCase{"LowerFalse", "false", false},
                      StoredCase{"UpperFalse", "FALSE", false}, StoredCase{"Maybe", "maybe", false},
                      StoredCase{"Empty", "", false}, StoredCase{"One", "1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicManagerTest, MuteTwiceStoresFalseThenTrueAndRestartsTheMenuMusic) {
  Start();
  music->ToggleSound();
  // The capital is harmless when the value is read back, because reading disregards case.
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "False");
  EXPECT_FALSE(music->CanPlaySound);
  EXPECT_EQ(icon->sprite, offSprite);
  EXPECT_FALSE(source->enabled);
  EXPECT_EQ(Music(), "");

  music->ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "True");
  EXPECT_EQ(icon->sprite, onSprite);
  EXPECT_TRUE(source->enabled);
  EXPECT_EQ(Music(), "audio/menu_music");
  // One play comes from Start and one from the second toggle; resuming the halted clip would have
  // left the count at 1.
  EXPECT_EQ(recorder().MusicPlayCount("audio/menu_music"), 2) << "from its start again";
}

TEST_F(MusicManagerTest, SwitchingOnDuringTheQuizMusicStartsTheMenuMusic) {
  Start();
  music->PlayMusic("quiz_music");
  music->ToggleSound();
  music->PlayMusic("quiz_music");  // a quiz starting while sound is off stays silent
  EXPECT_EQ(Music(), "");
  // The manager does not go back to the quiz music asked for before or during the silence.
  music->ToggleSound();
  EXPECT_EQ(Music(), "audio/menu_music");
}

TEST_F(MusicManagerTest, RunningMusicGoesOnUnlessTheNameDiffersInCase) {
  Start();
  music->PlayMusic("menu_music");
  // Still the single play from Start, since asking for the running name does not restart it.
  EXPECT_EQ(recorder().MusicPlayCount("audio/menu_music"), 1);
  music->PlayMusic("MENU_MUSIC");  // found without regard to case, but not the running name
  EXPECT_EQ(recorder().MusicPlayCount("audio/menu_music"), 2);
  EXPECT_EQ(Music(), "audio/menu_music");

  // An unknown name stops the running music and clears the clip instead of letting the old music
  // go on.
  music->PlayMusic("no_such_music");
  EXPECT_EQ(Music(), "");
  EXPECT_EQ(source->clip, nullptr);
}

TEST_F(MusicManagerTest, EffectsPlayOnTopOfTheMusicOnlyWhileSoundIsOn) {
  Start();
  music->PlaySound("correct");
  // The capital still finds "audio/wrong", and the unknown name after it leaves no entry in the
  // record.
  music->PlaySound("Wrong");
  music->PlaySound("no_such_effect");
  EXPECT_EQ(recorder().Effects(), (std::vector<std::string>{"audio/correct", "audio/wrong"}));
  EXPECT_EQ(Music(), "audio/menu_music");
  EXPECT_EQ(recorder().MusicPlayCount("audio/menu_music"), 1);

  music->ToggleSound();
  // Drops the two effects already recorded, so the empty list below speaks only of the call made
  // while muted.
  recorder().Clear();
  music->PlaySound("correct");
  EXPECT_TRUE(recorder().Effects().empty());
  EXPECT_TRUE(log.Lines().empty()) << "silence is the switch's choice, not a failure";
}

// A scene may leave out the audio source, the icon, or both: every operation still works on
// what is there, and the switch is still stored.
class MusicManagerPartsTest : public MusicManagerTest, public ::testing::WithParamInterface<Parts> {};

TEST_P(MusicManagerPartsTest, MissingPartsAreSkippedAndTheChoiceIsStillStored) {
  Start(GetParam());
  // The default is stored even when there is nothing to play it or show it.
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "true");
  music->PlayMusic("quiz_music");
  music->PlaySound("correct");
  music->ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "False");
  if (icon) {
    EXPECT_EQ(icon->sprite, offSprite);
  }
  music->ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "True");
  if (icon) {
    EXPECT_EQ(icon->sprite, onSprite);
  }
  // Without a source the switch still flips, but nothing can be heard.
  EXPECT_EQ(Music(), source ? "audio/menu_music" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicManagerPartsTest,
                         ::testing::Values(Parts{false, true}, Parts{true, false}, Parts{false, false}),
                         [](const auto& info) {
                           // The first choice is wrapped in a std::string so that + can join the
                           // two texts. Parts{false, true} becomes "NoSourceIcon".
                           return std::string(info.param.source ? "Source" : "NoSource") +
                                  (info.param.icon ? "Icon" : "NoIcon");
                         });

TEST_F(MusicManagerTest, DestroyedIconOrMissingSpritesAreSkipped) {
  Start();
  // With no off sprite to show, switching off must leave the on sprite in place.
  music->OffSound = nullptr;
  music->ToggleSound();
  EXPECT_EQ(icon->sprite, onSprite) << "keeps what it shows rather than go blank";
  GameObject::Destroy(icon->gameObject());
  // Lets the destruction go through, so the next toggle meets an icon that is gone.
  Frames(1);
  music->ToggleSound();
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "True");
}

TEST_F(MusicManagerTest, KeyMFlipsTheSwitchAndTheSwipeIsHeardOnlyWhenSoundComesOn) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Start();
  PressKey(Key::M);
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "False");
  EXPECT_EQ(Music(), "");
  // The switch is already off when the swipe would sound, so the first press leaves no effect. The
  // second press turns sound on and brings the count to 1.
  EXPECT_EQ(recorder().EffectPlayCount("audio/swipe"), 0);
  PressKey(Key::M);
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "True");
  EXPECT_EQ(Music(), "audio/menu_music");
  EXPECT_EQ(recorder().EffectPlayCount("audio/swipe"), 1);
  PressKey(Key::N);
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "True");
}

// A selected field that takes typed text, as the search field does.
struct TypingField : Component, SelectHandler, TextInputHandler {
  std::string typed;
  void OnSelect() override {}
  bool wantsTextInput() const override { return true; }
  void OnTextInput(const std::string& text) override { typed += text; }
  void OnKey(Key) override {}
};

TEST_F(MusicManagerTest, KeyMIsALetterWhileAFieldTakesTheTyping) {
  auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Start();
  // The selected field reports that it wants text input, which is what keeps M from reaching the
  // switch.
  events->SetSelectedGameObject(GameObject::Create("SearchField")->AddComponent<TypingField>()->gameObject());
  PressKey(Key::M);
  // Lower case proves that no toggle happened at all: even two of them would have left "True".
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "true");
  EXPECT_EQ(Music(), "audio/menu_music");
}

// The main scene over the shipped clips and icons.
class MusicInMainSceneTest : public Testing::SceneWorld {};

TEST_F(MusicInMainSceneTest, MainSceneStartsTheMenuMusicWithEveryShippedClip) {
  world.LoadScene(kMainSceneIndex);
  // Stops the test before the null instance would be dereferenced.
  ASSERT_TRUE(MusicManager::Instance);
  MusicManager& music = *MusicManager::Instance;
  for (const char* name : {"menu_music", "quiz_music", "correct", "wrong", "swipe", "quiz_scorebar"})
    EXPECT_NE(music.FindClip(name), nullptr) << name;
  EXPECT_NE(music.OnSound, nullptr);
  EXPECT_NE(music.OffSound, nullptr);
  EXPECT_EQ(PlayerPrefs::GetString("CanPlaySound"), "true");
  // The shipped clip's name carries its folder, so ClipName reduces it before the comparison.
  EXPECT_EQ(MusicManager::ClipName(*Audio::backend().currentMusic()), "menu_music");
  EXPECT_TRUE(Audio::backend().IsMusicPlaying());
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << "every clip and icon is found";
}

// The menu's sound icon is the manager's, and it shows the switch from the first frame on.
class SoundIconInMainSceneTest : public MusicInMainSceneTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(SoundIconInMainSceneTest, TheMenusSoundIconFollowsTheSwitch) {
  const std::string stored = GetParam();
  // An empty parameter stores nothing, so the manager falls back to its first-start default, which
  // is on.
  if (!stored.empty()) PlayerPrefs::SetString("CanPlaySound", stored);
  world.LoadScene(kMainSceneIndex);
  MusicManager& music = *MusicManager::Instance;
  MenuButton& menu = *MenuButton::Instance;
  GameObject* mute = menu.buttonsContainer->Find("MenuPanel/Entries/Mute/Icon");
  ASSERT_NE(mute, nullptr);
  Image* icon = mute->GetComponent<Image>();
  ASSERT_EQ(music.SoundImage.get(), icon);
  // If both sprites were the same, the comparisons below would pass whichever one was shown.
  ASSERT_NE(music.OnSound, music.OffSound);
  // This holds only because the other parameter is "False"; a stored "True" would need a different
  // test here.
  const bool startsOn = stored.empty();
  EXPECT_EQ(icon->sprite, startsOn ? music.OnSound : music.OffSound);

  menu.OnButtonSelected("OpenMenu");
  // Each choice of the entry flips the switch once. Starting from "False", the icon goes off, on,
  // off.
  menu.OnButtonSelected("Mute");
  EXPECT_EQ(icon->sprite, startsOn ? music.OffSound : music.OnSound);
  menu.OnButtonSelected("Mute");
  EXPECT_EQ(icon->sprite, startsOn ? music.OnSound : music.OffSound);
}

INSTANTIATE_TEST_SUITE_P(Stored, SoundIconInMainSceneTest, ::testing::Values("", "False"),
                         [](const auto& info) {
                           // A test name cannot have an empty ending, so the empty parameter gets
                           // a word of its own.
                           return *info.param ? std::string(info.param) : std::string("Nothing");
                         });

}  // namespace
}  // namespace Velorin
