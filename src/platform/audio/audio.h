#pragma once
// The process's current audio backend. Until one is set, and again after every world tear-down,
// it is a fresh RecordingBackend, so tests and headless runs need no set-up; the window frontend
// sets an SdlMixerBackend once its world exists.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace Velorin {

class AudioSource;
class RecordingBackend;

class Audio {
 public:
  // Replaces the backend; no backend means a fresh recording one. Music of the old backend stops
  // with it, so no audio source reads as playing afterwards.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& backend();
  // The current backend when it is a recording one, else null.
  static RecordingBackend* recording();

 private:
  friend class AudioSource;
  // The source that last started the music; the music channel is shared by every source.
  static const AudioSource* musicOwner();
  static void SetMusicOwner(const AudioSource* source);
};

}  // namespace Velorin
