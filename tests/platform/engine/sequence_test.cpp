/*
 * Checks how sequences, the coroutines a component starts, wait and resume as the world steps
 * through its frames. Runner offers one sequence for each kind of wait, and each writes to a
 * journal that the tests compare after a number of frames. Other tests hide or destroy the
 * runner's object, which must end its sequences. The last asks the world how long it may stay
 * idle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using Journal = std::vector<std::string>;

struct Runner : Component {
  Journal* journal = nullptr;
  explicit Runner(Journal* j) : journal(j) {}

  Sequence Timed() {
    journal->push_back("first");
    co_await WaitForSeconds(0.5f);
    journal->push_back("after 0.5");
    co_await NextFrame();
    journal->push_back("next frame");
  }
  Sequence EndOfFrame() {
    co_await WaitForEndOfFrame();
    journal->push_back("end of frame");
  }
  Sequence Realtime() {
    co_await WaitForSecondsRealtime(1.0f);
    journal->push_back("real second");
  }
  // The flag is read through the pointer at each check, so it must outlive the wait.
  Sequence Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    journal->push_back("condition");
  }
  Sequence Forever() {
    for (;;) {
      journal->push_back("tick");
      co_await NextFrame();
    }
  }
};

class SequenceTest : public Testing::TestWorld {
 protected:
  // The base class is built first, so there is a world before the object is created, and the
  // journal is built before the runner that points to it.
  Journal j;
  Runner* runner = GameObject::Create("Runner")->AddComponent<Runner>(&j);
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndTimedStepsOnTime) {
  runner->StartSequence(runner->Timed());
  EXPECT_EQ(j, (Journal{"first"}));
  Seconds(0.45f);
  EXPECT_EQ(j.size(), 1u);
  // Single frames let the clock be read in the very frame the wait ends; the limit of 10 keeps a
  // broken wait from looping forever.
  for (int i = 0; i < 10 && j.size() < 2; ++i) Frames(1);
  EXPECT_EQ(j, (Journal{"first", "after 0.5"}));
  EXPECT_GE(Time::time(), 0.5f);
  EXPECT_LT(Time::time(), 0.5f + kFrame);
  Frames(1);
  EXPECT_EQ(j, (Journal{"first", "after 0.5", "next frame"}));
}

TEST_F(SequenceTest, EndOfFrameWaitResumesAfterTheDraw) {
  world.SetDrawHandler([&] { j.push_back("draw"); });
  runner->StartSequence(runner->EndOfFrame());
  Frames(1);
  EXPECT_EQ(j, (Journal{"draw", "end of frame"}));
}

TEST_F(SequenceTest, GameTimeWaitStandsStillAtTimeScaleZeroButRealTimeGoesOn) {
  Time::SetTimeScale(0);
  runner->StartSequence(runner->Timed());
  runner->StartSequence(runner->Realtime());
  Seconds(1.1f);
  // After 1.1 real seconds the 0.5 s wait has still not ended, because no game time has passed.
  EXPECT_EQ(j, (Journal{"first", "real second"}));
}

TEST_F(SequenceTest, ConditionWaitResumesWhenTheConditionHolds) {
  bool flag = false;
  runner->StartSequence(runner->Until(&flag));
  Frames(3);
  EXPECT_TRUE(j.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(j, (Journal{"condition"}));
}

TEST_F(SequenceTest, HidingTheObjectStopsEverySequenceForGood) {
  runner->StartSequence(runner->Forever());
  runner->StartSequence(runner->Timed());
  Frames(2);
  std::size_t before = j.size();
  // Hidden and shown again with no frame between: the sequences must end at the hiding itself, not
  // at the next step.
  runner->gameObject()->SetActive(false);
  runner->gameObject()->SetActive(true);
  Seconds(1);
  EXPECT_EQ(j.size(), before);
}

TEST_F(SequenceTest, AHiddenObjectCannotStartASequence) {
  runner->gameObject()->SetActive(false);
  runner->StartSequence(runner->Timed());
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "A sequence cannot start"));
}

TEST_F(SequenceTest, DestroyingTheObjectStopsItsSequences) {
  runner->StartSequence(runner->Forever());
  GameObject::Destroy(runner->gameObject());
  Frames(3);
  // One tick at the start, one in the frame that destroyed it, none after.
  EXPECT_EQ(j, (Journal{"tick", "tick"}));
}

// What a frame loop may sleep through: nothing while anything looks at every frame, else the
// time to the first timed wait.
TEST_F(SequenceTest, TheWorldSaysHowLongNothingIsDue) {
  world.Step(1.0f / 60);
  EXPECT_TRUE(std::isinf(world.SecondsUntilDue())) << "nothing runs";

  runner->StartSequence(runner->Realtime());
  EXPECT_NEAR(world.SecondsUntilDue(), 1.0, 1e-4);
  Time::SetTimeScale(0.5f);
  runner->StartSequence(runner->Timed());  // 0.5 s of game time at half speed: a real second
  EXPECT_NEAR(world.SecondsUntilDue(), 1.0, 1e-4);
  world.Step(0.25f);
  // Both waits agree: 1 - 0.25 = 0.75 s of real time, and 0.5 - 0.125 = 0.375 s of game time,
  // which takes 0.75 s at half speed.
  EXPECT_NEAR(world.SecondsUntilDue(), 0.75, 1e-4);
  Time::SetTimeScale(1);

  bool flag = false;
  runner->StartSequence(runner->Until(&flag));
  EXPECT_EQ(world.SecondsUntilDue(), 0.0) << "a condition is looked at every frame";
  flag = true;
  world.Step(1.0f / 60);
  // With the condition met, only the timed waits remain, so the answer is a time again.
  EXPECT_GT(world.SecondsUntilDue(), 0.0);

  world.QueueInput(InputEvent{});
  EXPECT_EQ(world.SecondsUntilDue(), 0.0) << "queued input";
  // This step uses up the input, so the next zero can come only from the posted work. The step
  // after that clears the way for the tween.
  world.Step(1.0f / 60);
  MainThreadQueue::Post([] {});
  EXPECT_EQ(world.SecondsUntilDue(), 0.0) << "posted work";
  world.Step(1.0f / 60);
  Tweens::Float(0, 1, 2, [](float) {});
  EXPECT_EQ(world.SecondsUntilDue(), 0.0) << "a running tween";
}

}  // namespace
}  // namespace Velorin
