#pragma once
// Plays through SDL's audio device with a small mixer of its own: OGG Vorbis clips (libvorbisfile)
// and WAV clips (SDL), decoded from the clip's bytes in memory. The music streams from the clip
// while it plays; effects are decoded whole once per clip and the decoded sound is kept for as
// long as the clip lives, without keeping the clip alive. Nothing of it is loaded before the
// first sound beyond libvorbisfile itself (SDL_mixer would bring a dozen codec libraries to every
// start for a game that plays OGG).
//
// The device opens at the first sound. When it cannot be opened (no sound card, no audio
// system), one warning is logged and the backend goes on silently: it still reports the music
// as playing, paused or stopped, so the game behaves the same with or without speakers. A clip
// that cannot be decoded is logged and plays as silence, in the same way.
// FIXME: silent music that does not loop reads as playing until it is stopped, since nothing
// measures its length.
#include <cstddef>
#include <memory>

#include "platform/audio/audio_backend.h"

namespace Velorin {

class SdlMixerBackend : public AudioBackend {
 public:
  static constexpr int kEffectChannels = 16;

  SdlMixerBackend();
  ~SdlMixerBackend() override;

  // Opens the device now rather than at the first sound; true when it is open. Tries only once.
  bool OpenDevice();
  bool deviceOpen() const;
  // How many decoded effect sounds are kept. Those of clips that are gone are freed at the next
  // decode.
  std::size_t CachedEffectCount() const;
  // True while a music stream is decoding and mixed by the device.
  bool MusicStreamActive() const;

 protected:
  void OnPlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) override;
  void OnStopMusic() override;
  void OnPauseMusic() override;
  void OnResumeMusic() override;
  void OnPlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) override;
  void OnStopEffects() override;
  void OnVolumeChanged() override;
  bool MusicFinished() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Velorin
