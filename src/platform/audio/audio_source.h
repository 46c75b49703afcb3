#pragma once
// Plays clips through the current audio backend (Audio::backend()): its clip as the music, and
// any number of one-shot effects on top of it.
//
// Every source shares the backend's one music channel, so a source that plays replaces the music
// of any other; the replaced source then reads as not playing. A source that is disabled, or
// whose object is inactive, plays nothing: it stops its music when its object is deactivated or
// destroyed, and refuses Play and PlayOneShot with a warning. The engine runs no hook when
// `enabled` changes, so a source whose `enabled` is cleared stops its music at its next use (a
// call to any method below, or its next Update after being enabled again); `isPlaying()` reads
// false at once.
//
// `volume` and `mute` apply to what plays next and to the music at the source's next use or Update.
// A muted source keeps playing, silently.
#include <memory>

#include "platform/audio/audio.h"
#include "platform/engine/component.h"
#include "platform/resources/assets.h"

namespace Velorin {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy takes the settings, never the music that the original plays.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;  // 0 to 1
  bool mute = false;

  // Starts `clip` as the music from its beginning, replacing any music; without a clip it stops
  // this source's music and nothing plays.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `effect` once on top of the music, at `volume` × `volumeScale`.
  void PlayOneShot(const std::shared_ptr<AudioClip>& effect, float volumeScale = 1.0f);
  // True while this source's music plays; false when paused, stopped, replaced or disabled.
  bool isPlaying() const;

  void Update() override;
  void OnDisable() override;

 private:
  bool OwnsMusic() const;
  // Applies what changed in the fields since the last call: stops the music of a disabled source
  // and sends the volume.
  void Sync() const;
  void ReleaseMusic() const;
  float EffectiveVolume() const;

  const AudioClip* started_ = nullptr;  // the clip this source last made the music
};

}  // namespace Velorin
