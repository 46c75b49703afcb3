/*
 * Builds small object trees, steps the world and compares the calls a recording component wrote
 * with the expected order. Awake and OnEnable run at once when a component is on an active object,
 * while Start waits for the end of a scene load or for the next frame. Destruction is deferred to
 * the end of the frame, so handles are read both before and after a step. The last test owns its
 * world, because it checks what remains once that world is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/statics.h"
#include "platform/engine/time.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// Writes every lifecycle call into a shared journal as "<name>.<Method>".
struct Recorder : Component {
  // Shared, because the world's tear-down still writes into it after a test body ends.
  std::shared_ptr<std::vector<std::string>> journal;
  std::string tag;
  // The arguments given to AddComponent arrive here, so journal and tag are set before Awake
  // writes its first entry.
  Recorder(std::shared_ptr<std::vector<std::string>> j, std::string t)
      : journal(std::move(j)), tag(std::move(t)) {}
  void Note(const char* what) { journal->push_back(tag + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

using Journal = std::vector<std::string>;

class LifecycleTest : public Testing::TestWorld {};

// Creating an object and adding its component enables it immediately, so "a" is enabled before "b"
// even exists. Both Starts wait until the scene's builder has returned, which lets a Start rely on
// objects that were built later.
TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStart) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  world.RegisterScene(1, "Main", [&](Scene&) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Recorder>(jp, "a");
    auto* b = GameObject::Create("B", a);
    b->AddComponent<Recorder>(jp, "b");
  });
  world.LoadScene(1);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
  j.clear();
  Frames(1);
  EXPECT_EQ(j, (Journal{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, HiddenObjectAwakesAtItsFirstShowing) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  auto* go = GameObject::Create("Hidden");
  go->SetActive(false);
  // Added while the object is inactive, so not even Awake runs, and three frames leave the journal
  // empty.
  go->AddComponent<Recorder>(jp, "h");
  Frames(3);
  EXPECT_TRUE(j.empty());

  // Awake and OnEnable run inside this call; Start is left to the next frame, just ahead of the
  // first Update.
  go->SetActive(true);
  EXPECT_EQ(j, (Journal{"h.Awake", "h.OnEnable"}));
  Frames(1);
  EXPECT_EQ(j, (Journal{"h.Awake", "h.OnEnable", "h.Start", "h.Update"}));

  j.clear();
  go->SetActive(false);
  go->SetActive(true);
  Frames(1);
  // Awake and Start happen once; enabling happens every time.
  EXPECT_EQ(j, (Journal{"h.OnDisable", "h.OnEnable", "h.Update"}));
}

TEST_F(LifecycleTest, ParentActivationReachesOnlyActiveChildren) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  auto* parent = GameObject::Create("P");
  parent->SetActive(false);
  auto* shown = GameObject::Create("Shown", parent);
  shown->AddComponent<Recorder>(jp, "shown");
  auto* hidden = GameObject::Create("Hidden", parent);
  // Clears the child's own flag, which is separate from the parent's. Showing the parent later
  // must not override it.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>(jp, "hidden");

  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"shown.Awake", "shown.OnEnable"}));
  EXPECT_FALSE(hidden->activeInHierarchy());
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsBeforeItsFirstUpdate) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  auto* go = GameObject::Create("Go");
  go->AddComponent<Recorder>(jp, "r");
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));
  Frames(2);
  EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdate) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  auto* go = GameObject::Create("Go");
  auto* r = go->AddComponent<Recorder>(jp, "r");
  Frames(1);
  j.clear();
  // Stops the updates without touching the object. The journal stays empty for both frames, so
  // this write brings no OnDisable either.
  r->enabled = false;
  Frames(2);
  EXPECT_TRUE(j.empty());
}

// The two phases run in opposite orders: OnDisable goes from parent to child, OnDestroy from child
// to parent. A child's OnDestroy can therefore still count on a parent that has not been
// destroyed.
TEST_F(LifecycleTest, DestroyRunsDisableAndDestroyAtTheEndOfTheFrame) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  auto* parent = GameObject::Create("P");
  parent->AddComponent<Recorder>(jp, "p");
  auto* child = GameObject::Create("C", parent);
  child->AddComponent<Recorder>(jp, "c");
  Frames(1);
  j.clear();

  // Taken before the destroy, because a raw pointer can't tell that its object has gone.
  Handle<GameObject> parentHandle(parent), childHandle(child);
  GameObject::Destroy(parent);
  EXPECT_TRUE(parentHandle) << "destroy is deferred to the end of the frame";
  EXPECT_TRUE(j.empty());

  Frames(1);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  // The object was still updated in the frame that destroyed it.
  EXPECT_EQ(j, (Journal{"p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, HandleReadsGoneOnlyAfterTheFrameThatDestroyedIt) {
  struct Destroyer : Component {
    GameObject* victim = nullptr;
    // Written during the frame and checked after it, when the victim no longer exists.
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      Handle<GameObject> h(victim);
      GameObject::Destroy(victim);
      sawAliveAfterDestroy = static_cast<bool>(h);
      // Cleared so that a later Update doesn't destroy through a pointer to a freed object.
      victim = nullptr;
    }
  };
  auto* victim = GameObject::Create("Victim");
  // The destroyer sits on its own object, so its result can still be read once the victim is gone.
  auto* d = GameObject::Create("D")->AddComponent<Destroyer>();
  d->victim = victim;
  Handle<GameObject> h(victim);
  Frames(1);
  EXPECT_TRUE(d->sawAliveAfterDestroy);
  EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  auto* go = GameObject::Create("Go");
  auto* r = go->AddComponent<Recorder>(jp, "r");
  Handle<Component> h(r);
  GameObject::Destroy(r);
  Frames(1);
  EXPECT_FALSE(h);
  // The object itself must still answer here, with just the component missing from its list.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "r.OnDestroy");
}

// Holds statics that outlive any one world, so tear-down has to clear them or the next world would
// start with a dangling instance and old listeners.
struct Manager : Component {
  static inline StaticInstance<Manager> Instance;
  static inline StaticEvent<int> Changed;
  void Awake() override { Instance = this; }
};

TEST(WorldTearDown, RunsOnDestroyAndResetsEveryStatic) {
  auto jp = std::make_shared<Journal>();
  Journal& j = *jp;
  {
    World world;
    GameObject::Create("M")->AddComponent<Manager>();
    GameObject::Create("R")->AddComponent<Recorder>(jp, "r");
    // Added directly on the event, with no component tied to it, so no component's destruction can
    // remove it. The empty list after tear-down must come from the reset.
    Manager::Changed.Add([](int) {});
    ASSERT_TRUE(Manager::Instance);
    world.Step(0.1f);
    EXPECT_GT(Time::time(), 0);
  }
  EXPECT_EQ(j.back(), "r.OnDestroy");
  EXPECT_FALSE(Manager::Instance);
  EXPECT_FALSE(Manager::Changed.HasListeners());
  EXPECT_EQ(Time::time(), 0);
  EXPECT_EQ(World::current(), nullptr);
}

}  // namespace
}  // namespace Velorin
