/*
 * Appends one record for each hook call and answers counts and name lists by scanning the records
 * in order. No time passes here: music that does not loop ends only when FinishMusic raises a
 * flag, which starting or stopping music lowers again.
 */
#include "platform/audio/recording_backend.h"

#include <algorithm>

namespace Velorin {

int RecordingBackend::MusicPlayCount(std::string_view clip) const {
  return Count(AudioAction::PlayMusic, clip);
}

int RecordingBackend::EffectPlayCount(std::string_view clip) const {
  return Count(AudioAction::PlayEffect, clip);
}

std::vector<std::string> RecordingBackend::Effects() const { return Names(AudioAction::PlayEffect); }

std::vector<std::string> RecordingBackend::MusicPlayed() const { return Names(AudioAction::PlayMusic); }

void RecordingBackend::FinishMusic() {
  // Without music, or with looping music, the call does nothing.
  if (currentMusic() && !IsMusicLooping()) finished_ = true;
}

void RecordingBackend::OnPlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  finished_ = false;
  // The base has stored the clamped level before this hook runs, so a request of 1.5 is recorded
  // as 1.
  records_.push_back({AudioAction::PlayMusic, clip->name, loop, musicVolume()});
}

void RecordingBackend::OnStopMusic() {
  finished_ = false;
  records_.push_back({AudioAction::StopMusic, {}, false, 1.0f});
}

void RecordingBackend::OnPauseMusic() {
  records_.push_back({AudioAction::PauseMusic, CurrentMusicName(), IsMusicLooping(), musicVolume()});
}

void RecordingBackend::OnResumeMusic() {
  records_.push_back({AudioAction::ResumeMusic, CurrentMusicName(), IsMusicLooping(), musicVolume()});
}

void RecordingBackend::OnPlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
  records_.push_back({AudioAction::PlayEffect, clip->name, false, volume});
}

void RecordingBackend::OnStopEffects() { records_.push_back({AudioAction::StopEffects, {}, false, 1.0f}); }

int RecordingBackend::Count(AudioAction action, std::string_view clip) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AudioRecord& r) {
    // Names must match exactly, including any folder part they carry.
    return r.action == action && r.clip == clip;
  }));
}

std::vector<std::string> RecordingBackend::Names(AudioAction action) const {
  std::vector<std::string> out;
  for (const auto& r : records_)
    if (r.action == action) out.push_back(r.clip);
  return out;
}

}  // namespace Velorin
