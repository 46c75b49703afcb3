/*
 * Simulates taps, presses and drags on a button inside a scrolling panel and checks which effects
 * reach the recording audio backend and how often the click listener runs. The fixture builds a
 * manager holding two effects and a single control; the tests then send pointer input, step frames
 * and compare the effect names and the click count separately, because the two can differ.
 */
#include "sound/button_sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/recording_backend.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_fixture.h"
#include "sound/music_manager.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

// A button with a ButtonSound inside a scrolling panel, and a music manager with the effects.
class ButtonSoundTest : public Testing::UiTest {
 protected:
  ButtonSoundTest() {
    GameObject* object = GameObject::Create("MusicManager");
    // Inactive until its source and clips are in place, so the manager does not start with an
    // empty effect list.
    object->SetActive(false);
    object->AddComponent<AudioSource>();
    music = object->AddComponent<MusicManager>();
    for (const char* name : {"swipe", "correct"})
      music->Sounds.push_back(std::make_shared<AudioClip>(AudioClip{name, {}, {}}));
    object->SetActive(true);

    panel = Box("Panel", canvas, {0, 0, 1080, 1920});
    panel->AddComponent<ScrollRect>()->content = Box("Content", panel, {0, 0, 1080, 4000})->rectTransform();
    GameObject* buttonObject = ImageBox("Button", panel, {100, 100, 200, 100});
    buttonObject->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    sound = buttonObject->AddComponent<ButtonSound>();
  }

  std::vector<std::string> Effects() { return Audio::recording()->Effects(); }

  // Lies inside the button, which spans x 100 to 300 and y 100 to 200.
  static constexpr Vector2 kOn{150, 150};
  static constexpr Vector2 kOff{900, 1500};

  MusicManager* music = nullptr;
  GameObject* panel = nullptr;
  ButtonSound* sound = nullptr;
  int clicks = 0;
};

TEST_F(ButtonSoundTest, ReleaseOfAPressOnTheControlPlaysItsSoundBesideTheClick) {
  Tap(kOn);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"swipe"}));
  EXPECT_EQ(clicks, 1);

  sound->buttonSound = "correct";
  Press(kOn);
  Frames(1);
  EXPECT_EQ(Effects().size(), 1u) << "the press alone is silent";
  Release(kOff);  // released elsewhere: no click, but the press was released
  Frames(1);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"swipe", "correct"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonSoundTest, ScrollingThatStartsOnTheControlIsSilent) {
  Press(kOn);
  Move(kOn + Vector2{0, 80});
  // This release is off the button (y 230, where its box ends at 200), but so was the one that
  // played "correct" in the test above; the silence comes from the drag, not from where the press
  // ends.
  Release(kOn + Vector2{0, 80});
  Frames(1);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonSoundTest, SilentWhileSoundIsOffAndWithoutAManager) {
  music->ToggleSound();
  Tap(kOn);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(clicks, 1);

  GameObject::Destroy(music->gameObject());
  // Cleared by hand so that the next tap finds no manager; the click must still count, from 1 to
  // 2.
  MusicManager::Instance = nullptr;
  Frames(1);
  Tap(kOn);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace Velorin
