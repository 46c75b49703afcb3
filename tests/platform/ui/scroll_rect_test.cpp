/*
 * Scrolls a list 1000 high in a view 400 high by code, wheel, drag and flick, and checks where the
 * list's top edge ends up. The 600 of overflow are the whole scroll range: position 1 puts the top
 * at y 500, level with the view's top, and position 0 puts it at 1100. Queued input takes effect
 * in Frames, whereas setting a position moves the content at once. Movement is clamped unless a
 * test changes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

class ScrollRectTest : public Testing::UiTest {
 protected:
  // A 400 × 400 view at (100, 100) over a list 1000 high, whose top starts at the view's top.
  ScrollRectTest() {
    auto* view = ImageBox("Scroll View", canvas, {100, 100, 400, 400});
    view->AddComponent<RectMask2D>();
    auto* list = GameObject::Create("Content", view);
    content = list->rectTransform();
    // The list hangs from the view's top edge, so a test that changes its height moves only its
    // bottom.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->onValueChanged.AddListener([this](Vector2 p) { reported.push_back(p.y); });
  }

  float ContentTop() const { return content->worldRect().yMax(); }
  void Wheel(float steps) {
    InputEvent e;
    e.type = InputType::Scroll;
    e.position = {300, 300};
    e.scroll = {0, steps};
    world.QueueInput(e);
    Frames(1);
  }

  RectTransform* content;
  ScrollRect* scroll;
  std::vector<float> reported;
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTopOneToBottomZero) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->worldRect().yMin(), 100);  // the list's bottom on the view's bottom
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
  scroll->SetVerticalNormalizedPosition(0.25f);
  // A position of 0.25 means three quarters of the range are scrolled away, which raises the top
  // by 450 to 950.
  EXPECT_NEAR(ContentTop(), 500 + 0.75f * 600, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5);
  Frames(1);
  // Two positions were set but only the last is reported: the listener is called once in the
  // frame, not by each setter.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0], 0.25f, 1e-5);
}

TEST_F(ScrollRectTest, ShortContentReadsAtTheTop) {
  content->sizeDelta = {0, 300};
  // At 300 high the list has no overflow to divide by, so the position is fixed at 1.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);  // nothing to scroll
  EXPECT_FLOAT_EQ(ContentTop(), 500);
}

TEST_F(ScrollRectTest, WheelAwayFromTheUserShowsWhatIsAboveAndStopsAtTheEdge) {
  scroll->SetVerticalNormalizedPosition(0.5f);
  Wheel(1);
  // One wheel step moves the list by 40 pixels of its 600. Two steps back then end 40 below the
  // middle, and fifty would go far past the top.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f + 40.0f / 600, 1e-4);
  Wheel(-2);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f - 40.0f / 600, 1e-4);
  Wheel(50);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5);
}

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerWithinTheEdges) {
  Press({300, 300});
  Move({300, 400});
  Frames(1);
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(ContentTop(), 600, 1e-3);
  // The finger is now 200 below where it started, which would put the top at 300 if nothing held
  // it at 500.
  Move({300, 100});  // pulls down past the top: clamped
  Frames(1);
  EXPECT_NEAR(ContentTop(), 500, 1e-3);
  Release({300, 100});
  Frames(1);
  EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, FlickKeepsMovingAndSlowsToAStop) {
  Press({300, 200});
  Frames(1);
  // Moves 20 pixels in each of four frames, so that there is a steady speed to carry on with at
  // the release.
  for (int i = 1; i <= 4; ++i) {
    Move({300, 200 + 20.0f * i});
    Frames(1);
  }
  Release({300, 280});
  Frames(1);
  float atRelease = ContentTop();
  EXPECT_GT(scroll->velocity().y, 0);
  Frames(1);
  EXPECT_GT(ContentTop(), atRelease);
  Frames(600);
  // The speed must reach exactly zero, not just become small, or the list would go on creeping.
  EXPECT_EQ(scroll->velocity().y, 0);
  float rest = ContentTop();
  Frames(1);
  EXPECT_EQ(ContentTop(), rest);
  EXPECT_LE(ContentTop(), 500 + 600 + 1e-3);  // never past the bottom edge
}

TEST_F(ScrollRectTest, PressStopsAFlick) {
  scroll->SetVelocity({0, 500});
  // The finger does not move, so the press alone has to cancel the speed set above.
  Press({300, 300});
  Frames(1);
  EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheTopSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  Press({300, 300});
  Move({300, 100});
  Frames(1);
  float pulled = ContentTop();
  EXPECT_LT(pulled, 500);        // follows the finger past the edge...
  EXPECT_GT(pulled, 500 - 200);  // ...but less than the finger moved
  Release({300, 100});
  // The spring needs time to act, so the position is checked after a second and with half a pixel
  // of tolerance.
  Seconds(1);
  EXPECT_NEAR(ContentTop(), 500, 0.5f);
}

}  // namespace
}  // namespace Velorin
