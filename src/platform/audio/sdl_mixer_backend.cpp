/*
 * Turns the base's hooks into SDL_mixer calls and opens the device on first need. Music is one
 * stream held together with the clip whose bytes it reads, while effects become decoded chunks,
 * cached by clip address and played on a fixed set of channels. Hooks that find no device or
 * stream return quietly and leave the base's state as it is.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/engine/log.h"

namespace Velorin {
namespace {

struct MixerFree {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, MixerFree>;
using MusicPtr = std::unique_ptr<Mix_Music, MixerFree>;

// A read-only stream over the clip's bytes, or null (with SDL's error set) when there are none.
SDL_RWops* OpenBytes(const AudioClip& clip) {
  // SDL takes the length as an int, so a larger size is refused rather than cut short.
  if (clip.bytes.empty() || clip.bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SDL_SetError("the clip holds %zu bytes", clip.bytes.size());
    return nullptr;
  }
  // SDL does not copy the bytes, so the clip must outlive the stream.
  return SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
int MixerLevel(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

struct SdlMixerBackend::Impl {
  // A decoded effect; `chunk` stays null for a clip that failed to decode, so it is reported once.
  struct CachedEffect {
    std::weak_ptr<AudioClip> clip;
    ChunkPtr chunk;
  };

  // These flags note how far OpenDevice got, so the destructor undoes only the steps that were
  // reached.
  bool tried = false;
  bool subsystem = false;
  bool mixerInit = false;
  bool open = false;
  MusicPtr music;
  // The stream reads the clip's bytes while it plays, so the clip is kept alive with it.
  std::shared_ptr<AudioClip> musicClip;
  std::unordered_map<const AudioClip*, CachedEffect> effects;

  void FreeMusic() {
    if (!music) return;
    // The order matters: playback halts, then the stream goes, then the clip whose bytes it was
    // reading.
    Mix_HaltMusic();
    music.reset();
    musicClip.reset();
  }

  Mix_Chunk* Effect(const std::shared_ptr<AudioClip>& clip) {
    auto it = effects.find(clip.get());
    // The address alone could belong to a new clip that took the place of a freed one.
    if (it != effects.end() && it->second.clip.lock() == clip) return it->second.chunk.get();
    // Stale entries are purged only on a miss, so a cache hit never pays for the scan.
    std::erase_if(effects, [](const auto& entry) { return entry.second.clip.expired(); });
    ChunkPtr chunk;
    // The 1 makes the loader close the stream itself, also when decoding fails.
    if (SDL_RWops* rw = OpenBytes(*clip)) chunk.reset(Mix_LoadWAV_RW(rw, 1));
    if (!chunk) Log::Warning("The sound \"" + clip->name + "\" cannot be decoded: " + SDL_GetError());
    Mix_Chunk* raw = chunk.get();
    effects[clip.get()] = CachedEffect{clip, std::move(chunk)};
    return raw;
  }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}

SdlMixerBackend::~SdlMixerBackend() {
  if (impl_->open) {
    // Channels stop before their chunks are freed, and the device closes only after the music and
    // chunks are gone.
    Mix_HaltChannel(-1);
    impl_->FreeMusic();
    impl_->effects.clear();
    Mix_CloseAudio();
  }
  if (impl_->mixerInit) Mix_Quit();
  if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::OpenDevice() {
  if (impl_->tried) return impl_->open;
  // Set before the first step, so a failed start is neither retried nor logged again at each
  // sound.
  impl_->tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Sound is off: the audio system cannot start: ") + SDL_GetError());
    return false;
  }
  impl_->subsystem = true;
  impl_->mixerInit = true;
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Warning(std::string("OGG clips cannot be decoded: ") + Mix_GetError());
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Sound is off: the audio device cannot be opened: ") + Mix_GetError());
    return false;
  }
  Mix_AllocateChannels(kEffectChannels);
  impl_->open = true;
  // Volume changes made while the device was closed were skipped, so the current levels are sent
  // now.
  OnVolumeChanged();
  return true;
}

bool SdlMixerBackend::deviceOpen() const { return impl_->open; }

std::size_t SdlMixerBackend::CachedEffectCount() const {
  std::size_t count = 0;
  for (const auto& entry : impl_->effects)
    if (entry.second.chunk) ++count;
  return count;
}

bool SdlMixerBackend::MusicStreamActive() const {
  return impl_->open && impl_->music && Mix_PlayingMusic() != 0;
}

void SdlMixerBackend::OnPlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  // The old stream ends even if the new clip then fails, so it cannot sound on under the new
  // clip's name.
  impl_->FreeMusic();
  if (!OpenDevice()) return;
  MusicPtr music;
  if (SDL_RWops* rw = OpenBytes(*clip)) music.reset(Mix_LoadMUS_RW(rw, 1));
  if (!music) {
    Log::Warning("The music \"" + clip->name + "\" cannot be decoded: " + SDL_GetError());
    return;
  }
  // The stream stays in a local until it has started; on failure it is freed and impl_->music
  // remains null, which the other hooks treat as silence.
  if (Mix_PlayMusic(music.get(), loop ? -1 : 0) != 0) {
    Log::Warning("The music \"" + clip->name + "\" cannot be played: " + Mix_GetError());
    return;
  }
  impl_->music = std::move(music);
  impl_->musicClip = clip;
  Mix_VolumeMusic(MixerLevel(masterVolume() * musicVolume()));
}

void SdlMixerBackend::OnStopMusic() { impl_->FreeMusic(); }

void SdlMixerBackend::OnPauseMusic() {
  if (impl_->music) Mix_PauseMusic();
}

void SdlMixerBackend::OnResumeMusic() {
  if (impl_->music) Mix_ResumeMusic();
}

void SdlMixerBackend::OnPlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
  // An effect at level 0 returns before it can open the device, decode a clip or take a channel.
  if (volume <= 0.0f || !OpenDevice()) return;
  Mix_Chunk* chunk = impl_->Effect(clip);
  if (!chunk) return;
  // Each effect gets a free channel of its own, at its own level; when all are busy it is dropped.
  for (int channel = 0; channel < kEffectChannels; ++channel) {
    if (Mix_Playing(channel) != 0) continue;
    Mix_Volume(channel, MixerLevel(volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
      Log::Warning("The sound \"" + clip->name + "\" cannot be played: " + Mix_GetError());
    return;
  }
}

void SdlMixerBackend::OnStopEffects() {
  if (impl_->open) Mix_HaltChannel(-1);
}

void SdlMixerBackend::OnVolumeChanged() {
  if (!impl_->open) return;
  // Mix_MasterVolume scales only the effect channels, so the master is multiplied in here: 0.5
  // times 0.5 is 0.25, sent as 32.
  Mix_VolumeMusic(MixerLevel(masterVolume() * musicVolume()));
  Mix_MasterVolume(MixerLevel(masterVolume()));
}

// Paused music still counts as playing for SDL_mixer, so a pause does not read as the end.
bool SdlMixerBackend::MusicFinished() const { return impl_->open && impl_->music && Mix_PlayingMusic() == 0; }

}  // namespace Velorin
