/*
 * Maps the settings of many objects onto the backend's single music channel. A source owns the
 * music only while three things agree: the owner noted in Audio, the clip it last started and the
 * clip the backend holds now. Apart from stopping, the public calls run Sync first, so plain field
 * changes take effect without setters.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace Velorin {

// started_ stays null here, so the copy owns no music until its own Play succeeds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), volume(other.volume), mute(other.mute) {}

AudioSource::~AudioSource() {
  // A later source may be allocated at this address; it must not inherit the music.
  if (Audio::musicOwner() == this) {
    Audio::backend().StopMusic();
    Audio::SetMusicOwner(nullptr);
  }
}

void AudioSource::Play() {
  Sync();
  if (!isActiveAndEnabled()) {
    Log::Warning("An audio source that is disabled cannot play", gameObject());
    return;
  }
  if (!clip) {
    if (OwnsMusic()) ReleaseMusic();
    return;
  }
  auto& backend = Audio::backend();
  backend.PlayMusic(clip, loop, EffectiveVolume());
  // A disabled backend starts nothing; the source then does not own the music.
  if (backend.currentMusic() == clip) {
    Audio::SetMusicOwner(this);
    started_ = clip.get();
  }
}

void AudioSource::Stop() {
  if (OwnsMusic()) ReleaseMusic();
}

void AudioSource::Pause() {
  Sync();
  if (OwnsMusic()) Audio::backend().PauseMusic();
}

void AudioSource::UnPause() {
  Sync();
  if (OwnsMusic() && isActiveAndEnabled()) Audio::backend().ResumeMusic();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& effect, float volumeScale) {
  Sync();
  if (!isActiveAndEnabled()) {
    Log::Warning("An audio source that is disabled cannot play", gameObject());
    return;
  }
  if (!effect) return;
  // The backend clamps the product: volume 0.5 with a scale of 3 gives 1.5 and plays at 1.
  Audio::backend().PlayEffect(effect, EffectiveVolume() * std::max(volumeScale, 0.0f));
}

bool AudioSource::isPlaying() const {
  Sync();
  return OwnsMusic() && Audio::backend().IsMusicPlaying();
}

void AudioSource::Update() { Sync(); }

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::OwnsMusic() const {
  return started_ && Audio::musicOwner() == this && Audio::backend().currentMusic().get() == started_;
}

void AudioSource::Sync() const {
  if (!OwnsMusic()) return;
  if (!isActiveAndEnabled()) {
    ReleaseMusic();
    return;
  }
  // This runs on each Update while the music is owned; the backend ignores an unchanged level.
  Audio::backend().SetMusicVolume(EffectiveVolume());
}

void AudioSource::ReleaseMusic() const {
  Audio::backend().StopMusic();
  Audio::SetMusicOwner(nullptr);
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace Velorin
