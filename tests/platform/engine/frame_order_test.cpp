// One frame touches every step of the loop once, each step writes its name, and the journal must
// read in the order that world.h promises. Any two steps that swap fail here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using Journal = std::vector<std::string>;

struct Stepper : Component {
  Journal* journal = nullptr;
  void Start() override { journal->push_back("start"); }
  void Update() override { journal->push_back("update"); }
  void OnLayout() override { journal->push_back("layout"); }
  void OnDestroy() override { journal->push_back("destroy"); }

  Sequence Timed() {
    co_await WaitForSeconds(0.01f);
    journal->push_back("timed wait");
  }
  Sequence EndOfFrame() {
    co_await WaitForEndOfFrame();
    journal->push_back("end-of-frame wait");
  }
};

class FrameOrderTest : public Testing::TestWorld {};

TEST_F(FrameOrderTest, EveryStepOfAFrameRunsInTheWrittenOrder) {
  Journal journal;
  world.RegisterScene(1, "Next", [&](Scene&) { journal.push_back("scene load"); });
  auto* stepper = GameObject::Create("Stepper")->AddComponent<Stepper>();
  stepper->journal = &journal;
  Frames(1);  // the first stepper starts; from now on the frame below is the one under test
  journal.clear();

  // Time has advanced by the first thing the frame does: the input router sees the new time.
  const long frame = Time::frameCount();
  const float before = Time::time();
  world.SetInputRouter([&](const InputEvent&) {
    if (Time::time() > before && Time::frameCount() == frame + 1) journal.push_back("time advance");
    journal.push_back("input");
  });
  world.SetDrawHandler([&] { journal.push_back("draw"); });
  world.QueueInput(InputEvent{});
  MainThreadQueue::Post([&] { journal.push_back("main-thread queue"); });
  // A component added between frames starts in the frame, after the queue has run.
  auto* late = GameObject::Create("Late")->AddComponent<Stepper>();
  late->journal = &journal;
  late->enabled = false;  // only its Start is wanted here
  stepper->StartSequence(stepper->Timed());
  stepper->StartSequence(stepper->EndOfFrame());
  // A tween shorter than the frame both advances and completes in it.
  Tweens::Float(0, 1, 0.001f, [&](float) {
    if (journal.empty() || journal.back() != "tween advance") journal.push_back("tween advance");
  }).OnComplete([&] { journal.push_back("tween complete"); });
  GameObject::Destroy(stepper->gameObject());
  world.LoadSceneAsync(1);
  Frames(1);

  // Last, the scene built in the background replaces the active one, whose objects go with it.
  EXPECT_EQ(journal, (Journal{"time advance", "input", "main-thread queue", "start", "update", "timed wait",
                              "tween advance", "tween complete", "layout", "draw", "end-of-frame wait",
                              "destroy", "scene load", "destroy"}));
}

}  // namespace
}  // namespace Velorin
