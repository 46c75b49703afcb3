#pragma once
// The edge between the engine and the speakers: one music channel (a clip that may loop; a new
// music replaces the old one) and any number of one-shot effects mixed on top of it.
//
// The base keeps the state that every backend must report the same way, whether or not anything
// is heard: which clip is the music, whether it loops, is paused, what volumes apply and whether
// the backend is enabled. Backends implement only the protected hooks, which run after the state
// has changed.
//
// A disabled backend is silent: disabling stops the music and every effect, and while disabled
// nothing starts; the music then reads as not playing. This is what a switched-off sound
// expects: switching it back on starts the music again from its beginning.
#include <memory>
#include <string>

#include "platform/resources/assets.h"

namespace Velorin {

class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // Makes `clip` the music, from its beginning, replacing whatever music played. No clip stops
  // the music. Volumes are from 0 to 1.
  void PlayMusic(std::shared_ptr<AudioClip> clip, bool loop, float volume = 1.0f);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void SetMusicVolume(float volume);

  // Plays `clip` once on top of the music; effects overlap freely and cannot be stopped one by one.
  void PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f);
  void StopEffects();

  // Scales everything heard.
  void SetMasterVolume(float volume);
  void SetEnabled(bool enabled);

  // True while the music sounds or would sound: started, not paused, not at the end of a clip
  // that does not loop. A music played at volume 0 still plays.
  bool IsMusicPlaying() const;
  bool IsMusicPaused() const { return music_ && paused_; }
  bool IsMusicLooping() const { return music_ && loop_; }
  // The name of the clip last made the music; empty once the music was stopped.
  std::string CurrentMusicName() const;
  const std::shared_ptr<AudioClip>& currentMusic() const { return music_; }
  float musicVolume() const { return musicVolume_; }
  float masterVolume() const { return masterVolume_; }
  bool enabled() const { return enabled_; }

 protected:
  virtual void OnPlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
  virtual void OnStopMusic() = 0;
  virtual void OnPauseMusic() = 0;
  virtual void OnResumeMusic() = 0;
  virtual void OnPlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) = 0;
  virtual void OnStopEffects() = 0;
  // Called when the music or master volume changed; the effective music level is their product.
  virtual void OnVolumeChanged() {}
  // True once music that does not loop has played to its end.
  virtual bool MusicFinished() const { return false; }

 private:
  std::shared_ptr<AudioClip> music_;
  bool loop_ = false;
  bool paused_ = false;
  float musicVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  bool enabled_ = true;
};

}  // namespace Velorin
