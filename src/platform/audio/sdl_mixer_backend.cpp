#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"

namespace Velorin {
namespace {

// What the device is asked for; SDL converts to what the sound card takes.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kDeviceSamples = 1024;
// Frames decoded at a time while the music streams.
constexpr int kDecodeFrames = 2048;

using Stream = std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)>;

// libvorbisfile reading a clip's bytes in memory.
struct MemoryFile {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;

  static std::size_t Read(void* out, std::size_t size, std::size_t count, void* self) {
    auto& f = *static_cast<MemoryFile*>(self);
    const std::size_t n = std::min(size * count, f.size - f.at);
    std::memcpy(out, f.data + f.at, n);
    f.at += n;
    return size == 0 ? 0 : n / size;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(self);
    const auto base = static_cast<ogg_int64_t>(whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f.at : f.size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(f.size)) return -1;
    f.at = static_cast<std::size_t>(to);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<MemoryFile*>(self)->at); }
};

// A clip's sound as the device's frames (float, stereo, kRate), read in pieces: an OGG Vorbis
// stream decoded as it goes, or a WAV decoded whole by SDL. Made on the main thread; read on the
// audio thread under the device's lock.
class Decoder {
 public:
  ~Decoder() {
    if (vorbis_) ov_clear(&file_);
  }

  // Null, with `why` set, when the bytes are no sound of ours.
  static std::unique_ptr<Decoder> Open(const AudioClip& clip, std::string& why) {
    std::unique_ptr<Decoder> d(new Decoder);
    if (!d->Start(clip, why)) return nullptr;
    return d;
  }

  // Up to `frames` frames into `out`; fewer only at the end of the sound.
  int Read(float* out, int frames) {
    int got = 0;
    while (got < frames) {
      const int bytes = SDL_AudioStreamGet(stream_.get(), out + got * kChannels,
                                           (frames - got) * kChannels * static_cast<int>(sizeof(float)));
      if (bytes > 0) {
        got += bytes / (kChannels * static_cast<int>(sizeof(float)));
        continue;
      }
      if (bytes < 0 || !Feed()) break;
    }
    return got;
  }

  // Back to the beginning; false when the sound cannot go back.
  bool Rewind() {
    SDL_AudioStreamClear(stream_.get());
    ended_ = false;
    if (vorbis_) return ov_pcm_seek(&file_, 0) == 0;
    pcmAt_ = 0;
    return true;
  }

 private:
  Decoder() : stream_(nullptr, SDL_FreeAudioStream) {}

  bool Start(const AudioClip& clip, std::string& why) {
    const auto& bytes = clip.bytes;
    auto starts = [&](const char* tag) {
      return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
    };
    if (starts("OggS")) {
      memory_ = {bytes.data(), bytes.size(), 0};
      const ov_callbacks callbacks{MemoryFile::Read, MemoryFile::Seek, nullptr, MemoryFile::Tell};
      if (const int rc = ov_open_callbacks(&memory_, &file_, nullptr, 0, callbacks); rc != 0) {
        why = "not a readable OGG Vorbis stream (" + std::to_string(rc) + ")";
        return false;
      }
      vorbis_ = true;
      const vorbis_info* info = ov_info(&file_, -1);
      if (!info || info->channels < 1 || info->channels > 8 || info->rate <= 0) {
        why = "an OGG Vorbis stream of an unplayable layout";
        return false;
      }
      return MakeStream(AUDIO_F32SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate), why);
    }
    if (starts("RIFF")) {
      SDL_AudioSpec clip{};
      Uint8* buffer = nullptr;
      Uint32 length = 0;
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (!rw || !SDL_LoadWAV_RW(rw, 1, &clip, &buffer, &length)) {
        why = SDL_GetError();
        return false;
      }
      pcm_.assign(buffer, buffer + length);
      SDL_FreeWAV(buffer);
      return MakeStream(clip.format, clip.channels, clip.freq, why);
    }
    why = "neither OGG Vorbis nor WAV";
    return false;
  }

  bool MakeStream(SDL_AudioFormat format, Uint8 channels, int rate, std::string& why) {
    format_ = format;
    channels_ = channels;
    stream_.reset(SDL_NewAudioStream(format, channels, rate, AUDIO_F32SYS, kChannels, kRate));
    if (!stream_) why = SDL_GetError();
    return stream_ != nullptr;
  }

  // Puts the next piece of the sound into the converter; false at its end.
  bool Feed() {
    if (ended_) return false;
    if (vorbis_) {
      float** planes = nullptr;
      int section = 0;
      const long frames = ov_read_float(&file_, &planes, kDecodeFrames, &section);
      if (frames == OV_HOLE) return true;  // a gap in the data; decoding goes on after it
      if (frames <= 0) return End();
      interleaved_.resize(static_cast<std::size_t>(frames) * channels_);
      for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels_; ++c)
          interleaved_[static_cast<std::size_t>(i) * channels_ + c] = planes[c][i];
      return SDL_AudioStreamPut(stream_.get(), interleaved_.data(),
                                static_cast<int>(interleaved_.size() * sizeof(float))) == 0;
    }
    if (pcmAt_ >= pcm_.size()) return End();
    const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    const std::size_t n = std::min(pcm_.size() - pcmAt_, frameBytes * kDecodeFrames);
    const int rc = SDL_AudioStreamPut(stream_.get(), pcm_.data() + pcmAt_, static_cast<int>(n));
    pcmAt_ += n;
    return rc == 0;
  }

  // The converter keeps a few frames back until it is told the sound has ended.
  bool End() {
    ended_ = true;
    SDL_AudioStreamFlush(stream_.get());
    return SDL_AudioStreamAvailable(stream_.get()) > 0;
  }

  MemoryFile memory_;
  OggVorbis_File file_{};
  bool vorbis_ = false;
  std::vector<Uint8> pcm_;  // a WAV's samples as the file holds them
  std::size_t pcmAt_ = 0;
  SDL_AudioFormat format_ = AUDIO_F32SYS;
  int channels_ = kChannels;
  Stream stream_;
  std::vector<float> interleaved_;
  bool ended_ = false;
};

// The whole sound of a clip as the device's frames, for an effect.
std::vector<float> DecodeWhole(Decoder& decoder) {
  std::vector<float> out;
  std::array<float, kDecodeFrames * kChannels> piece{};
  for (int got; (got = decoder.Read(piece.data(), kDecodeFrames)) > 0;)
    out.insert(out.end(), piece.begin(), piece.begin() + got * kChannels);
  return out;
}

}  // namespace

struct SdlMixerBackend::Impl {
  // A decoded effect; `frames` stays null for a clip that failed to decode, so it is reported once.
  struct CachedEffect {
    std::weak_ptr<AudioClip> clip;
    std::shared_ptr<const std::vector<float>> frames;
  };
  struct Voice {
    std::shared_ptr<const std::vector<float>> frames;  // kept while it sounds
    std::size_t at = 0;
    float gain = 0;
  };

  bool tried = false;
  bool subsystem = false;
  SDL_AudioDeviceID device = 0;

  // Read by the audio thread: changed only under the device's lock.
  std::unique_ptr<Decoder> music;
  bool musicLoops = false;
  bool musicPaused = false;
  bool musicEnded = false;
  float musicGain = 1;
  float masterGain = 1;
  std::array<Voice, kEffectChannels> voices;
  std::vector<float> scratch;

  // The stream reads the clip's bytes while it plays, so the clip is kept alive with it.
  std::shared_ptr<AudioClip> musicClip;
  std::unordered_map<const AudioClip*, CachedEffect> effects;

  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : device(d) {
      if (device) SDL_LockAudioDevice(device);
    }
    ~Lock() {
      if (device) SDL_UnlockAudioDevice(device);
    }
    SDL_AudioDeviceID device;
  };

  static void Callback(void* self, Uint8* stream, int length) {
    static_cast<Impl*>(self)->Mix(reinterpret_cast<float*>(stream),
                                  length / static_cast<int>(sizeof(float) * kChannels));
  }

  void Mix(float* out, int frames) {
    const auto samples = static_cast<std::size_t>(frames) * kChannels;
    std::fill(out, out + samples, 0.0f);
    if (music && !musicPaused && !musicEnded) {
      scratch.resize(samples);
      int got = 0;
      // A looping clip starts again as often as it ends within the piece; one that gives nothing
      // right after going back to its start (an empty stream) stops there.
      bool rewound = false;
      while (got < frames) {
        const int n = music->Read(scratch.data() + static_cast<std::size_t>(got) * kChannels, frames - got);
        got += n;
        if (got >= frames || !musicLoops || (rewound && n == 0) || !music->Rewind()) break;
        rewound = true;
      }
      if (got < frames && !musicLoops) musicEnded = true;
      const float gain = musicGain;
      for (std::size_t i = 0; i < static_cast<std::size_t>(got) * kChannels; ++i) out[i] += scratch[i] * gain;
    }
    for (Voice& v : voices) {
      if (!v.frames) continue;
      const std::vector<float>& pcm = *v.frames;
      const std::size_t n = std::min(samples, pcm.size() - v.at);
      const float gain = v.gain * masterGain;
      for (std::size_t i = 0; i < n; ++i) out[i] += pcm[v.at + i] * gain;
      v.at += n;
      if (v.at >= pcm.size()) v.frames.reset();
    }
    for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  void FreeMusic() {
    if (!music) return;
    std::unique_ptr<Decoder> old;
    {
      Lock lock(device);
      old = std::move(music);
      musicEnded = false;
      musicPaused = false;
    }
    musicClip.reset();
  }

  std::shared_ptr<const std::vector<float>> Effect(const std::shared_ptr<AudioClip>& clip) {
    auto it = effects.find(clip.get());
    // The address alone could belong to a new clip that took the place of a freed one.
    if (it != effects.end() && it->second.clip.lock() == clip) return it->second.frames;
    std::erase_if(effects, [](const auto& entry) { return entry.second.clip.expired(); });
    std::string why;
    std::shared_ptr<const std::vector<float>> frames;
    if (std::unique_ptr<Decoder> decoder = Decoder::Open(*clip, why))
      frames = std::make_shared<const std::vector<float>>(DecodeWhole(*decoder));
    else
      Log::Warning("The sound \"" + clip->name + "\" cannot be decoded: " + why);
    effects[clip.get()] = CachedEffect{clip, frames};
    return frames;
  }
};

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}

SdlMixerBackend::~SdlMixerBackend() {
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);  // the callback stops before this returns
  if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::OpenDevice() {
  if (impl_->tried) return impl_->device != 0;
  impl_->tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Sound is off: the audio system cannot start: ") + SDL_GetError());
    return false;
  }
  impl_->subsystem = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kDeviceSamples;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioSpec have{};
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl_->device == 0) {
    Log::Warning(std::string("Sound is off: the audio device cannot be opened: ") + SDL_GetError());
    return false;
  }
  OnVolumeChanged();
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}

bool SdlMixerBackend::deviceOpen() const { return impl_->device != 0; }

std::size_t SdlMixerBackend::CachedEffectCount() const {
  std::size_t count = 0;
  for (const auto& entry : impl_->effects)
    if (entry.second.frames) ++count;
  return count;
}

bool SdlMixerBackend::MusicStreamActive() const {
  Impl::Lock lock(impl_->device);
  return impl_->device && impl_->music && !impl_->musicEnded;
}

void SdlMixerBackend::OnPlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  impl_->FreeMusic();
  if (!OpenDevice()) return;
  std::string why;
  std::unique_ptr<Decoder> music = Decoder::Open(*clip, why);
  if (!music) {
    Log::Warning("The music \"" + clip->name + "\" cannot be decoded: " + why);
    return;
  }
  impl_->musicClip = clip;
  Impl::Lock lock(impl_->device);
  impl_->music = std::move(music);
  impl_->musicLoops = loop;
  impl_->musicPaused = false;
  impl_->musicEnded = false;
  impl_->musicGain = masterVolume() * musicVolume();
}

void SdlMixerBackend::OnStopMusic() { impl_->FreeMusic(); }

void SdlMixerBackend::OnPauseMusic() {
  Impl::Lock lock(impl_->device);
  impl_->musicPaused = true;
}

void SdlMixerBackend::OnResumeMusic() {
  Impl::Lock lock(impl_->device);
  impl_->musicPaused = false;
}

void SdlMixerBackend::OnPlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (volume <= 0.0f || !OpenDevice()) return;
  std::shared_ptr<const std::vector<float>> frames = impl_->Effect(clip);
  if (!frames || frames->empty()) return;
  // Each effect gets a free voice of its own, at its own level; when all are busy it is dropped.
  Impl::Lock lock(impl_->device);
  for (Impl::Voice& v : impl_->voices) {
    if (v.frames) continue;
    v = Impl::Voice{std::move(frames), 0, std::clamp(volume, 0.0f, 1.0f)};
    return;
  }
}

void SdlMixerBackend::OnStopEffects() {
  if (!impl_->device) return;
  std::array<Impl::Voice, kEffectChannels> stopped;
  Impl::Lock lock(impl_->device);
  std::swap(stopped, impl_->voices);
}

void SdlMixerBackend::OnVolumeChanged() {
  if (!impl_->device) return;
  Impl::Lock lock(impl_->device);
  impl_->musicGain = masterVolume() * musicVolume();
  impl_->masterGain = masterVolume();
}

bool SdlMixerBackend::MusicFinished() const {
  Impl::Lock lock(impl_->device);
  return impl_->device && impl_->music && impl_->musicEnded;
}

}  // namespace Velorin
