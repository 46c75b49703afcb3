/*
 * Tests how an AudioSource drives the shared audio backend: which music it claims, when it counts
 * as playing, and how looping, volume, mute, pause, disabling and its object's lifetime reach the
 * backend. The fixture's tests set fields on a source in a test world, call its methods, then
 * compare the source's own isPlaying() with the backend's state and recorded calls. The backend is
 * global and holds one piece of music at a time, so a second source takes the music away from the
 * first. The last test builds its own World to see what teardown leaves behind.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/recording_backend.h"
#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// The sound bytes stay empty, since the recording backend is checked by clip name and nothing here
// needs decodable audio.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
  return std::make_shared<AudioClip>(AudioClip{name, "audio/" + name + ".ogg", {}});
}

class AudioSourceTest : public Testing::TestWorld {
 protected:
  AudioSourceTest() {
    source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->loop = true;
  }

  // Dereferences without a check, so it may be called only while the active backend is a recording
  // one.
  RecordingBackend& recorder() { return *Audio::recording(); }

  // The clip has to be assigned before Play, which starts whatever the field holds at that moment.
  // A null clip is a valid argument and has its own test.
  void PlayMusic(const std::shared_ptr<AudioClip>& clip) {
    source->clip = clip;
    source->Play();
  }

  std::shared_ptr<AudioClip> menu = Clip("menu_music");
  std::shared_ptr<AudioClip> quiz = Clip("quiz_music");
  std::shared_ptr<AudioClip> correct = Clip("correct");
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, NewMusicReplacesTheOldAndKeepsTheLoopFlag) {
  PlayMusic(menu);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "menu_music");
  EXPECT_TRUE(Audio::backend().IsMusicLooping());

  source->loop = false;
  PlayMusic(quiz);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "quiz_music");
  EXPECT_FALSE(Audio::backend().IsMusicLooping());
  // Compares the whole log, so replacing music must not add a StopMusic record in between. The
  // first record keeps loop as true although the flag was cleared before the second Play, and 1.0
  // is the volume of a source that never set one.
  EXPECT_EQ(recorder().records(),
            (std::vector<AudioRecord>{{AudioAction::PlayMusic, "menu_music", true, 1.0f},
                                      {AudioAction::PlayMusic, "quiz_music", false, 1.0f}}));
}

TEST_F(AudioSourceTest, PlayingTheSameClipAgainRestartsItFromTheBeginning) {
  PlayMusic(menu);
  source->Play();
  EXPECT_EQ(recorder().MusicPlayCount("menu_music"), 2);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopOfTheMusic) {
  PlayMusic(menu);
  source->PlayOneShot(correct);
  source->PlayOneShot(Clip("wrong"), 0.5f);
  source->PlayOneShot(correct);
  // A null one-shot is ignored: the list of effects below has three entries for these four calls.
  source->PlayOneShot(nullptr);

  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "menu_music");
  EXPECT_EQ(recorder().Effects(), (std::vector<std::string>{"correct", "wrong", "correct"}));
  EXPECT_EQ(recorder().EffectPlayCount("correct"), 2);
  EXPECT_EQ(recorder().MusicPlayCount("menu_music"), 1);
  // Index 2 is "wrong": the music is record 0 and the first "correct" is record 1.
  EXPECT_FLOAT_EQ(recorder().records()[2].volume, 0.5f);
}

TEST_F(AudioSourceTest, StopEndsTheMusic) {
  PlayMusic(menu);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(Audio::backend().IsMusicPlaying());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "");
  EXPECT_EQ(recorder().records().back().action, AudioAction::StopMusic);
}

TEST_F(AudioSourceTest, PlayWithoutAClipStopsTheMusicAndPlaysNothing) {
  PlayMusic(menu);
  PlayMusic(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "");
  // Playing without a clip is an ordinary way to silence a source, so it must not log anything.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceTest, ASourceWhoseMusicWasReplacedNeitherPlaysNorStopsTheOther) {
  auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
  PlayMusic(menu);
  other->clip = quiz;
  other->Play();

  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(other->isPlaying());
  // The music now belongs to the other source, so this Stop must leave it running.
  source->Stop();
  EXPECT_TRUE(other->isPlaying());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "quiz_music");
}

TEST_F(AudioSourceTest, PauseKeepsTheClipAndUnPauseGoesOnWithoutRestarting) {
  PlayMusic(menu);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Audio::backend().IsMusicPaused());
  EXPECT_EQ(Audio::backend().CurrentMusicName(), "menu_music");

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // A count of 1 shows that the music was resumed, since starting it over would have recorded a
  // second play.
  EXPECT_EQ(recorder().MusicPlayCount("menu_music"), 1);
}

TEST_F(AudioSourceTest, MusicThatDoesNotLoopStopsPlayingAtItsEnd) {
  source->loop = false;
  PlayMusic(quiz);
  recorder().FinishMusic();
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  PlayMusic(menu);
  recorder().FinishMusic();
  EXPECT_TRUE(source->isPlaying());
}

// Switching sound off disables the source; switching it on again starts the music afresh.
TEST_F(AudioSourceTest, ADisabledSourceIsSilentAndStartsAfreshWhenEnabled) {
  PlayMusic(menu);
  // Takes effect within the assignment: the checks below run without a frame in between.
  source->enabled = false;
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(Audio::backend().IsMusicPlaying());
  EXPECT_EQ(recorder().records().back().action, AudioAction::StopMusic);

  // Empties the log so that the checks below see just what a disabled source does: no records, and
  // one warning for each of the two calls.
  recorder().Clear();
  source->Play();
  source->PlayOneShot(correct);
  EXPECT_TRUE(recorder().records().empty());
  EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 2u);

  source->enabled = true;
  // Enabling does not bring the music back by itself; it takes another Play. The count is 1
  // because the log was cleared above.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(recorder().MusicPlayCount("menu_music"), 1);
}

TEST_F(AudioSourceTest, TheMusicStopsWithItsObject) {
  PlayMusic(menu);
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(Audio::backend().IsMusicPlaying());

  source->gameObject()->SetActive(true);
  source->Play();
  GameObject::Destroy(source->gameObject());
  // The destroyed object gets one frame to go away before the backend is checked.
  Frames(1);
  EXPECT_FALSE(Audio::backend().IsMusicPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeReachTheMusicByTheNextFrame) {
  source->volume = 0.5f;
  PlayMusic(menu);
  EXPECT_FLOAT_EQ(Audio::backend().musicVolume(), 0.5f);

  source->mute = true;
  // Changes made while music plays are passed on during a frame, whereas the volume set before
  // Play needed none.
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(Audio::backend().musicVolume(), 0.0f);
  source->PlayOneShot(correct);
  EXPECT_FLOAT_EQ(recorder().records().back().volume, 0.0f);

  source->mute = false;
  source->volume = 0.8f;
  Frames(1);
  EXPECT_FLOAT_EQ(Audio::backend().musicVolume(), 0.8f);
}

TEST_F(AudioSourceTest, ADisabledBackendStopsTheMusicAndStartsNothing) {
  PlayMusic(menu);
  Audio::backend().SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->PlayOneShot(correct);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(recorder().MusicPlayCount("menu_music"), 1);
  EXPECT_EQ(recorder().EffectPlayCount("correct"), 0);

  Audio::backend().SetEnabled(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST(AudioTest, TearingDownTheWorldLeavesAFreshRecordingBackend) {
  {
    World world;
    Audio::SetBackend(std::make_unique<RecordingBackend>());
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip = Clip("menu_music");
    source->loop = true;
    source->Play();
    ASSERT_TRUE(Audio::backend().IsMusicPlaying());
  }
  // Guards the dereferences below. The empty log then proves that this is a new recorder, as the
  // one set above had recorded a PlayMusic.
  ASSERT_NE(Audio::recording(), nullptr);
  EXPECT_TRUE(Audio::recording()->records().empty());
  EXPECT_FALSE(Audio::backend().IsMusicPlaying());
}

}  // namespace
}  // namespace Velorin
