/*
 * Drives presses, moves and releases through a small scene, a button on a panel, and checks which
 * object each one reaches. A press on a label inside the button still counts for the button; the
 * release then clicks it, unless the pointer has left, a drag has begun or the press was
 * cancelled. Two parameterised suites share the fixture: one changes the scene so that a tap must
 * not click, the other plays whole gestures and counts the releases heard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

class EventSystemTest : public Testing::UiTest {
 protected:
  // The button spans x 100 to 300 and y 100 to 200, so kOnButton lies inside it, while kOffButton
  // lies over the bare panel, where nothing can be hit. Tests may add further listeners beside
  // this counting one.
  EventSystemTest() {
    panel = Box("Panel", canvas, {0, 0, 1080, 1920});
    buttonObject = ImageBox("Button", panel, {100, 100, 200, 100});
    button = buttonObject->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }

  static constexpr Vector2 kOnButton{150, 150};
  static constexpr Vector2 kOffButton{600, 600};

  GameObject* panel;
  GameObject* buttonObject;
  Button* button;
  int clicks = 0;
};

TEST_F(EventSystemTest, PressAndReleaseOnAButtonClicksItOnce) {
  Tap(kOnButton);
  EXPECT_EQ(clicks, 1);
  // Two more frames without input show that the click is not repeated.
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickFiresOnReleaseOnlyOverThePressedButton) {
  Press(kOnButton);
  Frames(1);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(clicks, 0);
  Release(kOffButton);
  Frames(1);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(clicks, 0);

  // Pressed elsewhere and released on the button: no click either.
  Press(kOffButton);
  // The release lands on the button, but the press did not, and a click needs both.
  Release(kOnButton);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ReleaseOnAChildOfTheButtonStillClicksIt) {
  auto* label = Box("Label", buttonObject, {0, 0, 200, 100});
  label->AddComponent<Text>()->text = "Go";
  // The label covers the whole button and takes the hit itself, so the click below can only come
  // from passing the press up to its parent.
  EXPECT_EQ(events->Hit(kOnButton), label);
  Tap(kOnButton);
  EXPECT_EQ(clicks, 1);
}

// Each case changes the scene after the button is built; a tap on the button must not click it.
struct BlockCase {
  // Becomes part of the test's name, so it must be unique within the suite and hold no spaces or
  // punctuation.
  const char* name;
  std::function<void(GameObject* panel, GameObject* buttonObject, Button* button)> arrange;
};

class EventSystemBlockTest : public EventSystemTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(EventSystemBlockTest, TapDoesNotClick) {
  GetParam().arrange(panel, buttonObject, button);
  Tap(kOnButton);
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventSystemBlockTest,
    ::testing::Values(
        BlockCase{"CoveredByALaterImage",
                  [](GameObject* panel, GameObject*, Button*) {
                    // Added after the button under the same parent, so it lies on top, and its
                    // 500×500 area contains the tap.
                    Testing::ImageBox("Cover", panel, {0, 0, 500, 500});
                  }},
        BlockCase{"CoveredByATransparentImage",
                  [](GameObject* panel, GameObject*, Button*) {
                    auto* cover = Testing::ImageBox("Cover", panel, {0, 0, 500, 500});
                    // A clear colour does not let the pointer through: the image still takes the
                    // hit. Fading by a CanvasGroup does let it through.
                    cover->GetComponent<Image>()->color = Color::Clear();
                  }},
        BlockCase{"NotInteractable", [](GameObject*, GameObject*, Button* b) { b->interactable = false; }},
        BlockCase{"AncestorGroupNotInteractable",
                  [](GameObject* panel, GameObject*, Button*) {
                    panel->AddComponent<CanvasGroup>()->interactable = false;
                  }},
        BlockCase{"Hidden", [](GameObject*, GameObject* o, Button*) { o->SetActive(false); }},
        BlockCase{"ParentHidden", [](GameObject* p, GameObject*, Button*) { p->SetActive(false); }},
        BlockCase{"ButtonDisabled", [](GameObject*, GameObject*, Button* b) { b->enabled = false; }},
        BlockCase{"GroupFadedOut", [](GameObject* panel, GameObject*,
                                      Button*) { panel->AddComponent<CanvasGroup>()->alpha = 0; }},
        BlockCase{"GroupDoesNotBlockRaycasts",
                  [](GameObject* panel, GameObject*, Button*) {
                    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                  }},
        BlockCase{"ImageIsNoRaycastTarget", [](GameObject*, GameObject* o,
                                               Button*) { o->GetComponent<Image>()->raycastTarget = false; }},
        BlockCase{"OutsideAnEnclosingMask",
                  [](GameObject* panel, GameObject*, Button*) {
                    // The button's own rectangle still contains the tap at x = 150; only the clip
                    // rejects it.
                    panel->rectTransform()->sizeDelta = {120, 120};  // clips at x = 120
                    panel->AddComponent<RectMask2D>();
                  }},
        BlockCase{"UnderAHigherCanvas",
                  [](GameObject*, GameObject*, Button*) {
                    // Has no parent, so it stands outside the fixture's canvas and needs a Canvas
                    // of its own to carry a sorting order.
                    auto* overlay = Testing::ImageBox("Overlay", nullptr, {0, 0, 1080, 1920});
                    overlay->AddComponent<Canvas>()->sortingOrder = 5;
                    // Scene order alone would put the overlay first; the order lifts it.
                    overlay->SetSiblingIndex(0);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, CoverThatLetsThePointerThroughDoesNotBlock) {
  auto* cover = ImageBox("Cover", panel, {0, 0, 500, 500});
  cover->GetComponent<Image>()->raycastTarget = false;
  // Both covers come after the button and contain the tap, so either would take it if its own
  // setting, no raycast target or a group alpha of 0, were ignored.
  auto* faded = ImageBox("Faded", panel, {0, 0, 500, 500});
  faded->AddComponent<CanvasGroup>()->alpha = 0;
  Tap(kOnButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HitFindsTheTopmostObject) {
  // Positions are relative to the parent, so the child spans 100 to 150 on both axes: it contains
  // (110, 110) but not (180, 180), which falls through to the button.
  auto* child = ImageBox("Child", buttonObject, {0, 0, 50, 50});
  EXPECT_EQ(events->Hit({110, 110}), child);  // deeper wins over its parent
  EXPECT_EQ(events->Hit({180, 180}), buttonObject);
  EXPECT_EQ(events->Hit(kOffButton), nullptr);  // the panel has no graphic
  // Spans 170 to 220 on both axes, so it overlaps the button's corner at (180, 180).
  auto* later = ImageBox("Later", panel, {170, 170, 50, 50});
  EXPECT_EQ(events->Hit({180, 180}), later);  // later siblings over earlier ones
}

// A control drawn smaller than a finger takes it within the least target around its centre; a
// picture that is no control, and a control already large enough, keep their own rectangles.
TEST_F(EventSystemTest, SmallControlsTakeAFingerWithinTheLeastTarget) {
  auto* small = ImageBox("Small", panel, {500, 500, 60, 60});
  small->AddComponent<Button>();
  auto* picture = ImageBox("Picture", panel, {700, 500, 60, 60});
  EXPECT_EQ(events->Hit({490, 530}), nullptr);
  // This setting is static and outlives the test, so it goes back to 0 at the end. The checks are
  // EXPECT rather than ASSERT, which lets that reset run even after a failed one. With 100, the
  // 60-wide control centred on 530 takes hits from 480 to 580: 490 is in, 475 is out.
  EventSystem::minTargetPixels = 100;
  EXPECT_EQ(events->Hit({490, 530}), small);
  EXPECT_EQ(events->Hit({530, 575}), small);
  EXPECT_EQ(events->Hit({475, 530}), nullptr);
  // Were the picture grown too, it would start at 680 and take this point.
  EXPECT_EQ(events->Hit({690, 530}), nullptr);
  EXPECT_EQ(events->Hit({720, 530}), picture);
  EXPECT_EQ(events->Hit({95, 150}), nullptr);  // the 200×100 button is not grown
  const Rect grown = EventSystem::TargetRect(*small, {500, 500, 60, 60});
  EXPECT_FLOAT_EQ(grown.x, 480);
  EXPECT_FLOAT_EQ(grown.width, 100);
  EventSystem::minTargetPixels = 0;
}

TEST_F(EventSystemTest, ButtonRemovedDuringItsClickIsSafe) {
  // Runs after the fixture's counting listener, while the click is still being delivered. The
  // second tap at the same place must then find no button, so the count stays at 1; the test does
  // not use the button's pointers again.
  button->onClick.AddListener([this] { GameObject::Destroy(buttonObject); });
  Tap(kOnButton);
  EXPECT_EQ(clicks, 1);
  Tap(kOnButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressTintsTheButtonAndDisabledDims) {
  Image* image = buttonObject->GetComponent<Image>();
  Frames(1);
  // The tint is read only after a frame has run, here and after each change of state below.
  EXPECT_EQ(image->tintColor, button->colors.normalColor);
  Press(kOnButton);
  Frames(1);
  EXPECT_EQ(image->tintColor, button->colors.pressedColor);
  Release(kOnButton);
  button->interactable = false;
  Frames(1);
  EXPECT_EQ(image->tintColor, button->colors.disabledColor);
  EXPECT_EQ(image->color, Color::White());  // the scene's colour is left alone
}

TEST_F(EventSystemTest, DestroyedEventSystemStopsRouting) {
  GameObject::Destroy(events->gameObject());
  // The checks follow a frame after Destroy; the tap then has to cope with having no current event
  // system.
  Frames(1);
  EXPECT_EQ(EventSystem::current(), nullptr);
  Tap(kOnButton);
  EXPECT_EQ(clicks, 0);
}

// Records the pointer calls that reach it.
struct Probe : Component,
               PointerDownHandler,
               PointerUpHandler,
               PointerClickHandler,
               BeginDragHandler,
               DragHandler,
               EndDragHandler {
  // Borrowed from the test, which must keep it alive while pointer calls can arrive.
  std::vector<std::string>* journal = nullptr;
  explicit Probe(std::vector<std::string>* j) : journal(j) {}
  void OnPointerDown(const PointerEventData&) override { journal->push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { journal->push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { journal->push_back("click"); }
  void OnBeginDrag(const PointerEventData& d) override {
    // The position is cut to a whole number so that entries compare as plain strings, such as
    // "begin 612".
    journal->push_back("begin " + std::to_string(static_cast<int>(d.position.x)));
  }
  void OnDrag(const PointerEventData& d) override {
    journal->push_back("drag " + std::to_string(static_cast<int>(d.position.x)));
  }
  void OnEndDrag(const PointerEventData&) override { journal->push_back("end"); }
};

TEST_F(EventSystemTest, DragPastTheThresholdCancelsTheClick) {
  std::vector<std::string> journal;
  auto* target = ImageBox("Target", panel, {500, 500, 300, 300});
  target->AddComponent<Probe>(&journal);
  Press({600, 600});
  Move({605, 600});  // within the threshold: still a click
  // With 12 units of travel the drag begins, and this one move yields both "begin" and "drag",
  // each with the current x of 612 and not the 600 of the press. The release later gives "up"
  // before "end", and no "click".
  Move({612, 600});
  Move({640, 600});
  Release({640, 600});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "begin 612", "drag 612", "drag 640", "up", "end"}));
  // The same probe plays a second gesture, showing that the cancelled click does not carry over: 5
  // units of travel still end in one.
  journal.clear();
  Press({600, 600});
  Move({605, 600});
  Release({605, 600});
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, DragOverAButtonGoesToTheDragHandlerAboveIt) {
  std::vector<std::string> journal;
  panel->AddComponent<Probe>(&journal);
  Press(kOnButton);
  // Moves 50 units in y only, so the journal shows x = 150 for both begin and drag. The panel gets
  // no "down" or "up", because the button took the press.
  Move(kOnButton + Vector2{0, 50});
  // The pointer is back over the button, so its position alone would permit a click; the drag has
  // already ended that press.
  Release(kOnButton);
  Frames(1);
  // The button got the press and lost it when the drag began; the panel got the drag.
  EXPECT_EQ(journal, (std::vector<std::string>{"begin 150", "drag 150", "end"}));
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(clicks, 0);
}

// Counts the releases its object's press ends in.
struct ReleaseCounter : Component, PointerReleaseListener {
  int releases = 0;
  void OnPointerReleased(const PointerEventData&) override { ++releases; }
};

// Each case plays a pointer gesture on a button that carries two release listeners beside it:
// every step but the last, a frame, the case's change of the scene, then the last step. Both
// listeners must hear the release exactly when the case expects, beside the button's own click.
struct PointerStep {
  InputType type;
  Vector2 at;
};

struct ReleaseCase {
  const char* name;
  // Needs at least one step, because the last is always played separately.
  std::vector<PointerStep> steps;
  // Expected of each of the two listeners on the button, not their sum.
  int releases;
  int clicks;
  // Left empty when a case needs no change; the test checks before calling, since calling an empty
  // std::function throws.
  std::function<void(GameObject* panel, GameObject* buttonObject)> arrange = {};
  std::function<void(GameObject* buttonObject)> beforeLastStep = {};
};

class EventSystemReleaseTest : public EventSystemTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(EventSystemReleaseTest, EveryListenerOfThePressedObjectHearsTheRelease) {
  const ReleaseCase& c = GetParam();
  auto* first = buttonObject->AddComponent<ReleaseCounter>();
  // A second listener of the same type proves that delivery does not stop at the first one found.
  auto* second = buttonObject->AddComponent<ReleaseCounter>();
  auto* onPanel = panel->AddComponent<ReleaseCounter>();  // above the button: never pressed itself
  if (c.arrange) c.arrange(panel, buttonObject);
  // Writing i + 1 < size rather than i < size - 1 keeps an empty list from wrapping the unsigned
  // subtraction.
  for (std::size_t i = 0; i + 1 < c.steps.size(); ++i) Pointer(c.steps[i].type, c.steps[i].at);
  Frames(1);
  // The press has now been held through a frame, so a change here, such as hiding the button,
  // strikes between press and release.
  if (c.beforeLastStep) c.beforeLastStep(buttonObject);
  Pointer(c.steps.back().type, c.steps.back().at);
  Frames(1);
  EXPECT_EQ(first->releases, c.releases);
  EXPECT_EQ(second->releases, c.releases);
  EXPECT_EQ(onPanel->releases, 0);
  EXPECT_EQ(clicks, c.clicks);
}

// The same points as the fixture's, repeated here because its protected constants cannot be named
// in the case table outside the class.
constexpr Vector2 kOn{150, 150};
constexpr Vector2 kOff{600, 600};
constexpr InputType kDown = InputType::PointerDown;
constexpr InputType kMove = InputType::PointerMove;
constexpr InputType kUp = InputType::PointerUp;

// The panel scrolls a list taller than itself, as a screen's scroll view does.
void AddScrollView(GameObject* panel, GameObject*) {
  // The scroll view sits on the button's parent, so it can take over a drag that starts on the
  // button. The content is added after the button but has no graphic, so it does not cover it.
  panel->AddComponent<ScrollRect>()->content = Box("Content", panel, {0, 0, 1080, 3000})->rectTransform();
}

// The two numbers are releases per listener, then clicks. They differ when the pointer lets go
// elsewhere: the pressed object hears the release, 1, but is not clicked, 0. Moving 5 units keeps
// both at 1, while 60 units hands the press to the scroll view and leaves both at 0, as a cancel
// does.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventSystemReleaseTest,
    ::testing::Values(ReleaseCase{"Tap", {{kDown, kOn}, {kUp, kOn}}, 1, 1},
                      ReleaseCase{"ReleasedAwayFromTheButton", {{kDown, kOn}, {kUp, kOff}}, 1, 0},
                      ReleaseCase{"PressedOnALabelInsideTheButton",
                                  {{kDown, kOn}, {kUp, kOn}},
                                  1,
                                  1,
                                  [](GameObject*, GameObject* button) {
                                    Box("Label", button, {0, 0, 200, 100})->AddComponent<Text>()->text = "Go";
                                  }},
                      ReleaseCase{"WobbleWithinTheDragThreshold",
                                  {{kDown, kOn}, {kMove, kOn + Vector2{0, 5}}, {kUp, kOn + Vector2{0, 5}}},
                                  1,
                                  1,
                                  AddScrollView},
                      ReleaseCase{"ScrollViewTakesThePressOver",
                                  {{kDown, kOn}, {kMove, kOn + Vector2{0, 60}}, {kUp, kOn + Vector2{0, 60}}},
                                  0,
                                  0,
                                  AddScrollView},
                      ReleaseCase{"Cancelled", {{kDown, kOn}, {InputType::PointerCancel, kOn}}, 0, 0},
                      ReleaseCase{"PressedElsewhere", {{kDown, kOff}, {kUp, kOn}}, 0, 0},
                      ReleaseCase{"ButtonHiddenBeforeTheRelease",
                                  {{kDown, kOn}, {kUp, kOn}},
                                  0,
                                  0,
                                  {},
                                  [](GameObject* button) { button->SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, DisabledReleaseListenerIsSkippedAndTheOthersStillHear) {
  auto* off = buttonObject->AddComponent<ReleaseCounter>();
  auto* on = buttonObject->AddComponent<ReleaseCounter>();
  // The disabled listener was added first, so a delivery that gave up on meeting it would leave
  // the second at 0.
  off->enabled = false;
  Tap(kOnButton);
  EXPECT_EQ(off->releases, 0);
  EXPECT_EQ(on->releases, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Velorin
