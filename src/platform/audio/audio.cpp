/*
 * Keeps one backend and the music's owning source in a single state object built on first use;
 * replacing the backend also clears the owner.
 */
#include "platform/audio/audio.h"

#include "platform/audio/recording_backend.h"
#include "platform/engine/statics.h"

namespace Velorin {
namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  const AudioSource* musicOwner = nullptr;

  AudioState() {
    // Registered once, on the first State() call; the captured pointer holds because that static
    // never moves.
    Statics::OnReset([this] {
      backend = std::make_unique<RecordingBackend>();
      musicOwner = nullptr;
    });
  }
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  auto& state = State();
  state.musicOwner = nullptr;
  state.backend = backend ? std::move(backend) : std::make_unique<RecordingBackend>();
}

AudioBackend& Audio::backend() {
  auto& state = State();
  // Covers use before any SetBackend or reset; either one later invalidates the returned
  // reference.
  if (!state.backend) state.backend = std::make_unique<RecordingBackend>();
  return *state.backend;
}

RecordingBackend* Audio::recording() { return dynamic_cast<RecordingBackend*>(&backend()); }

const AudioSource* Audio::musicOwner() { return State().musicOwner; }

void Audio::SetMusicOwner(const AudioSource* source) { State().musicOwner = source; }

}  // namespace Velorin
