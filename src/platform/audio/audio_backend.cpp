/*
 * Turns each request into a change of state and then a call to a protected hook, so a backend can
 * read the new flags and volumes from inside the hook. Stopping the music is the exception: its
 * hook runs while the clip is still held. Volumes are clamped before they are compared, and
 * setting one that is already in force calls no hook.
 */
#include "platform/audio/audio_backend.h"

#include <algorithm>

namespace Velorin {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void AudioBackend::PlayMusic(std::shared_ptr<AudioClip> clip, bool loop, float volume) {
  if (!clip) {
    StopMusic();
    return;
  }
  if (!enabled_) return;
  music_ = std::move(clip);
  loop_ = loop;
  paused_ = false;
  const float level = Clamp01(volume);
  const bool volumeChanged = level != musicVolume_;
  musicVolume_ = level;
  // The level is set before the clip starts so that its first samples are heard at that level.
  if (volumeChanged) OnVolumeChanged();
  // A replaced clip gets no OnStopMusic call, so this hook must itself end whatever was sounding.
  OnPlayMusic(music_, loop_);
}

void AudioBackend::StopMusic() {
  if (!music_) return;
  OnStopMusic();
  music_.reset();
  paused_ = false;
}

void AudioBackend::PauseMusic() {
  if (!music_ || paused_) return;
  paused_ = true;
  OnPauseMusic();
}

void AudioBackend::ResumeMusic() {
  if (!music_ || !paused_) return;
  paused_ = false;
  OnResumeMusic();
}

void AudioBackend::SetMusicVolume(float volume) {
  const float level = Clamp01(volume);
  if (level == musicVolume_) return;
  musicVolume_ = level;
  OnVolumeChanged();
}

void AudioBackend::PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!clip || !enabled_) return;
  OnPlayEffect(clip, Clamp01(volume));
}

void AudioBackend::StopEffects() { OnStopEffects(); }

void AudioBackend::SetMasterVolume(float volume) {
  const float level = Clamp01(volume);
  if (level == masterVolume_) return;
  masterVolume_ = level;
  OnVolumeChanged();
}

void AudioBackend::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (!enabled) {
    // This drops the clip, so enabling again has nothing to resume and needs a new PlayMusic.
    StopMusic();
    StopEffects();
  }
  enabled_ = enabled;
}

bool AudioBackend::IsMusicPlaying() const { return music_ && !paused_ && !MusicFinished(); }

std::string AudioBackend::CurrentMusicName() const { return music_ ? music_->name : std::string(); }

}  // namespace Velorin
