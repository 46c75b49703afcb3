/*
 * Sets up the interface's audio in two steps: one function creates the object holding the clips
 * and the sound icons, the other walks a finished tree of controls and adds click sounds. The walk
 * reaches only controls that exist when it runs, so layouts must be built first.
 */
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/hyperlink_handler.h"
#include "sound/button_sound.h"
#include "sound/music_manager.h"

namespace Velorin {

namespace {

// Every clip the interface plays, as shipped under audio/.
constexpr const char* kClipNames[] = {"menu_music", "quiz_music", "correct",
                                      "wrong",      "swipe",      "quiz_scorebar"};

}  // namespace

MusicManager* AddSoundManagers() {
  GameObject* object = GameObject::Create("MusicManager");
  // The source comes first, so that the manager finds it when it is created.
  object->AddComponent<AudioSource>();
  auto* music = object->AddComponent<MusicManager>();
  // A clip that fails to load leaves no gap: without quiz_music, correct sits at index 1 instead
  // of 2.
  for (const char* name : kClipNames)
    if (auto clip = Resources::LoadClip(std::string("audio/") + name))
      music->Sounds.push_back(std::move(clip));
  music->OnSound = Build::LoadSprite("ui/sound_on");
  music->OffSound = Build::LoadSprite("ui/sound_off");
  return music;
}

void GiveControlsTheirSound(GameObject* root) {
  auto give = [](Component* control) {
    GameObject* object = control->gameObject();
    // One sound per object: a second call, or a button that also handles links, adds nothing more.
    if (object->GetComponent<PlaysOwnSound>() || object->GetComponent<ButtonSound>()) return;
    object->AddComponent<ButtonSound>();
  };
  // Passing true includes inactive objects, so hidden templates and closed panels get their sound
  // too.
  for (Button* button : root->GetComponentsInChildren<Button>(true)) give(button);
  for (Toggle* toggle : root->GetComponentsInChildren<Toggle>(true)) give(toggle);
  for (HyperlinkHandler* links : root->GetComponentsInChildren<HyperlinkHandler>(true)) give(links);
}

}  // namespace Velorin
