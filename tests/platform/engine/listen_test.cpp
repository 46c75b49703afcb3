/*
 * Subscribes components to events and then ends one side before the other, to check that neither
 * is left with a dangling link. A component's Listen ties the subscription to its own life, and
 * destruction cancels it at the end of the frame. Events are static, local or members of the
 * component itself, so either side may die first. The tests raise the event again after the death
 * and look at both the recorded values and the listener count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// The event is static and so shared by these tests; a subscription left behind by one would be
// called in the next.
struct Hub {
  static inline StaticEvent<int> Changed;
};

struct Listener : Component {
  // Must be set before the first raise, since Hear writes through it unchecked.
  std::vector<int>* heard = nullptr;
  void Hear(int v) { heard->push_back(v); }
};

class ListenTest : public Testing::TestWorld {};

TEST_F(ListenTest, ADestroyedComponentIsNoLongerCalled) {
  std::vector<int> heard;
  auto* l = GameObject::Create("L")->AddComponent<Listener>();
  l->heard = &heard;
  l->Listen(Hub::Changed, &Listener::Hear);
  Hub::Changed.Raise(1);
  GameObject::Destroy(l->gameObject());
  Frames(1);
  Hub::Changed.Raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_EQ(Hub::Changed.ListenerCount(), 0u);

  // A component destroyed on its own, its object living on, lets go as well.
  auto* m = GameObject::Create("M")->AddComponent<Listener>();
  m->heard = &heard;
  // Captures just the vector, so a call after the component's death would show up as -3 in the
  // results rather than read freed memory.
  m->Listen(Hub::Changed, [&heard](int v) { heard.push_back(-v); });
  GameObject::Destroy(m);
  Frames(1);
  Hub::Changed.Raise(3);
  EXPECT_EQ(heard, (std::vector<int>{1}));
}

// The same method on the same event counts once, while two lambdas are separate listeners even
// with the same signature. Raising 1 therefore gives 1, 10 and 100, and the other event adds 2.
// Destroying the component must clear both events.
TEST_F(ListenTest, ListeningTwiceWithOneMethodCallsOnceAndLetsGoOfBoth) {
  std::vector<int> heard;
  auto* l = GameObject::Create("L")->AddComponent<Listener>();
  l->heard = &heard;
  l->Listen(Hub::Changed, &Listener::Hear);
  l->Listen(Hub::Changed, &Listener::Hear);
  Event<int> other;
  l->Listen(other, &Listener::Hear);
  l->Listen(Hub::Changed, [&heard](int v) { heard.push_back(10 * v); });
  l->Listen(Hub::Changed, [&heard](int v) { heard.push_back(100 * v); });
  Hub::Changed.Raise(1);
  other.Raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 10, 100, 2}));
  GameObject::Destroy(l->gameObject());
  Frames(1);
  EXPECT_EQ(Hub::Changed.ListenerCount(), 0u);
  EXPECT_EQ(other.ListenerCount(), 0u);
}

TEST_F(ListenTest, AnEventThatDiesFirstIsSafe) {
  std::vector<int> heard;
  auto* l = GameObject::Create("L")->AddComponent<Listener>();
  l->heard = &heard;
  {
    Event<int> shortLived;
    l->Listen(shortLived, &Listener::Hear);
    shortLived.Raise(1);
  }
  GameObject::Destroy(l->gameObject());
  Frames(1);  // the subscription outlived its event: cancelling it does nothing
  EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST(ListenTearDown, AStaticEventResetBeforeItsListenerIsSafe) {
  std::vector<int> heard;
  {
    World world;
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    l->heard = &heard;
    l->Listen(Hub::Changed, &Listener::Hear);
    // Tear-down resets the statics; a listener that outlives the reset only lets go later.
    Statics::ResetAll();
    EXPECT_EQ(Hub::Changed.ListenerCount(), 0u);
    // The listener is still alive here but already unsubscribed, so nothing is heard.
    Hub::Changed.Raise(1);
  }
  Hub::Changed.Raise(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Hub::Changed.ListenerCount(), 0u);
}

struct SelfDestroyer : Component {
  std::vector<std::string>* journal = nullptr;
  std::string name;
  // Destruction is deferred, so the component outlives this call and the raise goes on to the next
  // listener; the subscription goes at the end of the frame.
  void Hear(int) {
    journal->push_back(name);
    GameObject::Destroy(gameObject());
  }
};

TEST_F(ListenTest, AListenerThatDestroysItselfWhileRaisedRunsOnceAndOthersStillRun) {
  std::vector<std::string> journal;
  for (const char* name : {"a", "b"}) {
    auto* s = GameObject::Create(name)->AddComponent<SelfDestroyer>();
    s->journal = &journal;
    s->name = name;
    s->Listen(Hub::Changed, &SelfDestroyer::Hear);
  }
  Hub::Changed.Raise(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  Frames(1);
  Hub::Changed.Raise(2);
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(Hub::Changed.ListenerCount(), 0u);
}

struct ImmediateDestroyer : Component {
  // A member, so it dies together with the component that listens to it.
  Event<> own;
  int* calls = nullptr;
  void Hear() {
    ++*calls;
    // Destroys the event's owner, and so the event, while it is being raised.
    GameObject::Destroy(gameObject());
    // Ends a frame inside the callback, which carries out the deferred destroy. From here on no
    // member may be touched, which is why the count is raised first.
    world->StepFrames(1, 1.0f / 60);
  }
  World* world = nullptr;
};

TEST_F(ListenTest, AnEventDestroyedWhileItIsRaisedFinishesItsWalk) {
  int calls = 0;
  auto* d = GameObject::Create("D")->AddComponent<ImmediateDestroyer>();
  d->calls = &calls;
  d->world = &world;
  // Both listeners belong to the same component, so the first call takes the second one's owner
  // away too.
  d->Listen(d->own, &ImmediateDestroyer::Hear);
  d->Listen(d->own, [&calls] { ++calls; });
  d->own.Raise();
  // The second listener belonged to a component that is gone: it is skipped, not called on freed memory.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(world.Find("D"), nullptr);
}

}  // namespace
}  // namespace Velorin
