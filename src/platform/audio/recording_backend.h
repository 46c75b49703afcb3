#pragma once
// A backend that plays nothing and writes down every request, for tests and headless runs. A
// test reads what the player would have heard: which music is on and whether it loops, which
// effects played and how often, what was stopped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace Velorin {

enum class AudioAction { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, StopEffects };

struct AudioRecord {
  AudioAction action = AudioAction::PlayMusic;
  std::string clip;  // the clip's name; empty for the stops
  bool loop = false;
  float volume = 1.0f;  // the music or effect volume requested, before the master volume
  bool operator==(const AudioRecord&) const = default;
};

class RecordingBackend : public AudioBackend {
 public:
  const std::vector<AudioRecord>& records() const { return records_; }
  void Clear() { records_.clear(); }

  // How often `clip` was started as music or as an effect.
  int MusicPlayCount(std::string_view clip) const;
  int EffectPlayCount(std::string_view clip) const;
  // The names of every effect played, in order.
  std::vector<std::string> Effects() const;
  // The names of every clip made the music, in order.
  std::vector<std::string> MusicPlayed() const;

  // Lets music that does not loop reach its end, as the clock of a real device would.
  void FinishMusic();

 protected:
  void OnPlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) override;
  void OnStopMusic() override;
  void OnPauseMusic() override;
  void OnResumeMusic() override;
  void OnPlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) override;
  void OnStopEffects() override;
  bool MusicFinished() const override { return finished_; }

 private:
  int Count(AudioAction action, std::string_view clip) const;
  std::vector<std::string> Names(AudioAction action) const;

  std::vector<AudioRecord> records_;
  bool finished_ = false;
};

}  // namespace Velorin
