/*
 * Pins down the rules of UIEvent: the order in which listeners run, which ones survive removal and
 * copying, and what happens when a target dies or a listener is added during a call. Persistent
 * listeners stand for those wired in a scene, plain ones for those added by code. Some tests
 * invoke an event directly, others tap a button so that the click travels through the event
 * system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

// A component that the scene wires as a click target, as a screen's script would be.
struct Counter : Component {
  int hits = 0;
  void Hit() { ++hits; }
};

class UIEventTest : public Testing::UiTest {};

TEST_F(UIEventTest, SceneListenersRunBeforeCodeListenersInAddingOrder) {
  std::vector<std::string> order;
  UIEvent<int> e;
  e.AddListener([&](int v) { order.push_back("code1 " + std::to_string(v)); });
  // The two kinds are added alternately, so the expected order can only come from grouping by kind
  // first and by adding order second.
  e.AddPersistentListener([&](int v) { order.push_back("scene1 " + std::to_string(v)); });
  e.AddListener([&](int v) { order.push_back("code2 " + std::to_string(v)); });
  e.AddPersistentListener([&](int v) { order.push_back("scene2 " + std::to_string(v)); });
  e.Invoke(7);
  EXPECT_EQ(order, (std::vector<std::string>{"scene1 7", "scene2 7", "code1 7", "code2 7"}));
}

TEST_F(UIEventTest, RemoveAllListenersKeepsSceneListeners) {
  auto* go = ImageBox("Button", canvas, {0, 0, 100, 100});
  auto* button = go->AddComponent<Button>();
  auto* counter = go->AddComponent<Counter>();
  button->onClick.AddPersistentListener(counter, &Counter::Hit);
  int code = 0;
  button->onClick.AddListener([&] { ++code; });
  button->onClick.RemoveAllListeners();
  // The total of 10 instead of 11 shows that the first code listener is gone, while the counter's
  // hit shows that the persistent one still ran.
  button->onClick.AddListener([&] { code += 10; });  // "remove every listener, then add one"
  Tap({50, 50});
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(code, 10);
}

TEST_F(UIEventTest, InstantiateCopiesSceneListenersPointedAtTheCopyAndDropsCodeListeners) {
  auto* row = ImageBox("Row", canvas, {0, 0, 100, 100});
  auto* button = row->AddComponent<Button>();
  auto* counter = row->AddComponent<Counter>();
  auto* outside = GameObject::Create("Manager")->AddComponent<Counter>();
  button->onClick.AddPersistentListener(counter, &Counter::Hit);
  // The target arrives as a parameter instead of a capture, so the listener works on whichever
  // object the event holds for it.
  button->onClick.AddPersistentListener(outside, [](Counter* c) { c->hits += 100; });
  int code = 0;
  button->onClick.AddListener([&] { ++code; });

  auto* copy = GameObject::Instantiate(row, canvas);
  // The original covers x from 0 to 100 and the copy now 200 to 300, so each tap reaches one
  // button.
  copy->rectTransform()->anchoredPosition = {200, 0};
  Tap({250, 50});
  EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);  // its own counter, not the original's
  EXPECT_EQ(counter->hits, 0);
  EXPECT_EQ(outside->hits, 100);  // a target outside the copied objects stays the same
  EXPECT_EQ(code, 0);
  Tap({50, 50});
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(code, 1);
}

TEST_F(UIEventTest, SceneListenerOfADestroyedTargetIsSkipped) {
  auto* target = GameObject::Create("Target")->AddComponent<Counter>();
  UIEvent<> e;
  e.AddPersistentListener(target, &Counter::Hit);
  GameObject::Destroy(target->gameObject());
  // The frame lets the destruction take effect before the event is invoked.
  Frames(1);
  e.Invoke();  // must not touch the freed component
  // The dead target's entry is skipped, not removed, so it still counts.
  EXPECT_EQ(e.persistentListenerCount(), 1u);
}

TEST_F(UIEventTest, ListenerAddedWhileInvokingWaitsForTheNextInvoke) {
  UIEvent<> e;
  int late = 0;
  // Each invoke adds one more inner listener. The second invoke runs the one added by the first
  // and adds another that waits again, which makes the total 1 and not 2.
  e.AddListener([&] { e.AddListener([&] { ++late; }); });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace Velorin
