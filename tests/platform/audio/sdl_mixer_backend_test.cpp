/*
 * Runs SdlMixerBackend against SDL's dummy audio driver, so decoding, caching and playback are
 * tested without a sound card. Clips come from three places: a WAV built in memory, bytes that do
 * not decode, and the .ogg files in the resource folder. The fixture picks the driver through an
 * SDL hint before a test plays anything, and its log capture lets the tests count warnings. The
 * last test reaches the backend through an AudioSource in a World instead of calling it directly.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Velorin {
namespace {

// Writes the low byte first, as WAV fields need: 22050 is 0x5622, so four bytes come out as 22 56
// 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit PCM WAV file of a short tone.
std::vector<std::uint8_t> ToneWav(int samples = 2205, int rate = 22050) {
  // Two bytes for each 16-bit sample: the default 2205 samples take 4410 bytes and last 0.1 s at
  // 22050 Hz.
  const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size counts what follows it, so the 44-byte header less the 8 bytes of tag and size
  // leaves 36, plus the data.
  PutLe(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, static_cast<std::uint32_t>(rate), 4);
  // Bytes per second, then below it bytes per sample frame (2) and bits per sample (16); the three
  // must agree with each other.
  PutLe(out, static_cast<std::uint32_t>(rate * 2), 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  tag("data");
  PutLe(out, dataBytes, 4);
  for (int i = 0; i < samples; ++i) {
    const double s = std::sin(2 * 3.14159265358979 * 440.0 * i / rate);
    // The cast goes through int16_t first because converting a negative double straight to an
    // unsigned type is undefined.
    PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 8000)), 2);
  }
  return out;
}

std::shared_ptr<AudioClip> WavClip(const std::string& name) {
  return std::make_shared<AudioClip>(AudioClip{name, "audio/" + name + ".wav", ToneWav()});
}

std::shared_ptr<AudioClip> JunkClip(const std::string& name) {
  return std::make_shared<AudioClip>(
      AudioClip{name, "audio/" + name + ".ogg", std::vector<std::uint8_t>(64, 0x5a)});
}

// SDL's "dummy" driver mixes like a sound card and throws the samples away.
class SdlMixerBackendTest : public ::testing::Test {
 protected:
  // The override priority makes the hint win over an SDL_AUDIODRIVER environment variable. Call it
  // before the backend opens its device, or the choice comes too late.
  void UseDriver(const char* driver) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  }
  SdlMixerBackendTest() { UseDriver("dummy"); }
  // SDL hints are global to the process, so the driver chosen here would otherwise leak into later
  // tests.
  ~SdlMixerBackendTest() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

  LogCapture log;
};

TEST_F(SdlMixerBackendTest, DecodesAndPlaysAWavAsLoopingMusicWithEffectsOnTop) {
  SdlMixerBackend backend;
  auto music = WavClip("menu_music");
  auto effect = WavClip("correct");

  backend.PlayMusic(music, true);
  ASSERT_TRUE(backend.deviceOpen());
  EXPECT_TRUE(backend.MusicStreamActive());
  EXPECT_TRUE(backend.IsMusicPlaying());
  EXPECT_EQ(backend.CurrentMusicName(), "menu_music");

  backend.PlayEffect(effect);
  backend.PlayEffect(effect, 0.5f);
  // The clip was played twice but is decoded and cached once.
  EXPECT_EQ(backend.CachedEffectCount(), 1u);
  EXPECT_TRUE(backend.IsMusicPlaying());

  backend.PauseMusic();
  EXPECT_FALSE(backend.IsMusicPlaying());
  backend.ResumeMusic();
  EXPECT_TRUE(backend.IsMusicPlaying());

  backend.StopMusic();
  EXPECT_FALSE(backend.IsMusicPlaying());
  EXPECT_FALSE(backend.MusicStreamActive());
  EXPECT_EQ(backend.CurrentMusicName(), "");
  EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
}

TEST_F(SdlMixerBackendTest, ADecodedEffectIsFreedOnceItsClipIsGone) {
  SdlMixerBackend backend;
  // A weak pointer shows whether the backend keeps the clip alive without keeping it alive itself.
  std::weak_ptr<AudioClip> gone;
  {
    auto effect = WavClip("swipe");
    gone = effect;
    backend.PlayEffect(effect);
  }
  EXPECT_TRUE(gone.expired());
  auto next = WavClip("correct");
  backend.PlayEffect(next);
  // One entry, not two: the decoded "swipe" has gone by the time another effect has played.
  EXPECT_EQ(backend.CachedEffectCount(), 1u);
}

TEST_F(SdlMixerBackendTest, AClipThatCannotBeDecodedIsReportedOnceAndPlaysAsSilence) {
  SdlMixerBackend backend;
  auto junk = JunkClip("wrong");
  backend.PlayEffect(junk);
  backend.PlayEffect(junk);
  // Two plays give one warning, so the backend has to remember that this clip failed.
  EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "The sound \"wrong\" cannot be decoded"));

  backend.PlayMusic(JunkClip("quiz_music"), true);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "The music \"quiz_music\" cannot be decoded"));
  // IsMusicPlaying and CurrentMusicName follow what was asked for, while MusicStreamActive tells
  // whether sound is really being streamed.
  EXPECT_TRUE(backend.IsMusicPlaying());
  EXPECT_FALSE(backend.MusicStreamActive());
  EXPECT_EQ(backend.CurrentMusicName(), "quiz_music");
}

TEST_F(SdlMixerBackendTest, WithoutADeviceItWarnsOnceAndStillReportsTheMusic) {
  // Replaces the "dummy" choice made by the fixture's constructor, before the backend exists.
  UseDriver("no-such-driver");
  SdlMixerBackend backend;
  auto music = WavClip("menu_music");

  backend.PlayMusic(music, true);
  backend.PlayEffect(WavClip("swipe"));
  backend.PlayMusic(WavClip("quiz_music"), false);
  EXPECT_FALSE(backend.deviceOpen());
  // Three plays were asked for, yet the missing device is reported once.
  EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "Sound is off"));
  EXPECT_TRUE(backend.IsMusicPlaying());
  EXPECT_EQ(backend.CurrentMusicName(), "quiz_music");

  backend.PauseMusic();
  EXPECT_FALSE(backend.IsMusicPlaying());
  backend.StopMusic();
  EXPECT_EQ(backend.CurrentMusicName(), "");
}

// An unreadable file gives a clip with no bytes rather than an error, so the test asserts that the
// bytes are not empty.
std::shared_ptr<AudioClip> ShippedClip(const std::string& name) {
  const std::string path = std::string(VELORIN_RESOURCES) + "/audio/" + name + ".ogg";
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return std::make_shared<AudioClip>(AudioClip{name, path, std::move(bytes)});
}

TEST_F(SdlMixerBackendTest, TheShippedOggClipsDecodeAndMusicThatDoesNotLoopComesToItsEnd) {
  SdlMixerBackend backend;
  // Holding the clips here keeps their cache entries alive; a clip dropped after its turn could
  // lose its entry and upset the count below.
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const char* name : {"correct", "wrong", "swipe", "quiz_scorebar"}) {
    clips.push_back(ShippedClip(name));
    ASSERT_FALSE(clips.back()->bytes.empty()) << name;
    backend.PlayEffect(clips.back());
  }
  EXPECT_EQ(backend.CachedEffectCount(), clips.size());

  auto swipe = ShippedClip("swipe");  // well under a second
  backend.PlayMusic(swipe, false);
  EXPECT_TRUE(backend.MusicStreamActive());
  // The music ends in real time, so the loop polls, and this five-second deadline keeps a stuck
  // stream from hanging the test.
  const Uint64 until = SDL_GetTicks64() + 5000;
  while (backend.MusicStreamActive() && SDL_GetTicks64() < until) SDL_Delay(10);
  EXPECT_FALSE(backend.MusicStreamActive()) << "the dummy device plays it to its end";
  EXPECT_FALSE(backend.IsMusicPlaying());
  // Reaching the end clears the playing state but not the name; in the first test, StopMusic
  // clears both.
  EXPECT_EQ(backend.CurrentMusicName(), "swipe");

  backend.PlayMusic(swipe, true);
  // Longer than the clip itself, so a stream still active afterwards must have started over.
  SDL_Delay(1500);
  EXPECT_TRUE(backend.MusicStreamActive()) << "a looping one starts again";
  EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
}

TEST_F(SdlMixerBackendTest, AnAudioSourcePlaysThroughItUntilTheWorldIsTornDown) {
  {
    World world;
    // Installed after the World is made and before the source plays, so both sounds go to the SDL
    // backend.
    Audio::SetBackend(std::make_unique<SdlMixerBackend>());
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip = WavClip("menu_music");
    source->loop = true;
    source->Play();
    source->PlayOneShot(WavClip("swipe"));
    EXPECT_TRUE(source->isPlaying());
    // Makes sure that the installed backend is still the SDL one before asking it about its
    // stream.
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&Audio::backend());
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->MusicStreamActive());
  }
  EXPECT_NE(Audio::recording(), nullptr);
  EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
}

}  // namespace
}  // namespace Velorin
