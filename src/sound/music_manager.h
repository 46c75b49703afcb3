#pragma once
// Plays the background music and the interface's effects through the one audio source on its
// own object, finds clips by name, and keeps the sound switch, which survives restarts in the
// preference "CanPlaySound" and shows on the sound icon.
//
// Every part of the manager is optional to the others: without an audio source nothing is heard
// but the switch still flips and is stored; without an icon or its sprites nothing is shown.
// Key M flips the switch as the menu's Mute entry does, unless a text field takes the typing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/statics.h"
#include "platform/resources/assets.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace Velorin {

class MusicManager : public Component {
 public:
  static inline StaticInstance<MusicManager> Instance;
  // The audio source on the manager's own object, found when the manager is created.
  static inline StaticValue<Handle<AudioSource>> AudioPlayer;

  std::vector<std::shared_ptr<AudioClip>> Sounds;
  bool CanPlaySound = true;
  Handle<Image> SoundImage;
  SpritePtr OffSound;
  SpritePtr OnSound;

  // Plays one effect by clip name on top of the music, while sound is on.
  void PlaySound(const std::string& sound);
  // Makes a clip the music by name: a music already playing under exactly that name goes on;
  // otherwise it starts from its beginning, or with sound off the music stops.
  void PlayMusic(const std::string& sound);
  // Flips the sound switch, stores it as "True" or "False" and starts the menu music again
  // (switching on) or stops it (switching off).
  void ToggleSound();

  // The first clip of Sounds with that name, letter case ignored; none when no clip matches.
  std::shared_ptr<AudioClip> FindClip(std::string_view name) const;
  // A clip's name without the resource folder it was loaded from ("audio/swipe" is "swipe").
  static std::string ClipName(const AudioClip& clip);

  void Awake() override;
  void Update() override;
  void VisitReferences(ReferenceMap& map) override { map(SoundImage); }

 private:
  static AudioSource* Player() { return AudioPlayer.get().get(); }
  void ShowSoundState();
};

}  // namespace Velorin
