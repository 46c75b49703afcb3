/*
 * Checks how a canvas is scaled to the screen and how canvas groups combine down the object tree.
 * The scaler tests apply a screen size and read back the scale and the resulting rectangles, in
 * screen units for worldRect and in reference units for size. The group tests build a chain of
 * nested objects and query the effective state at different depths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

class CanvasScalerTest : public Testing::UiTest {};

TEST_F(CanvasScalerTest, HalfSizeScreenMapsTheReferenceAtHalfScale) {
  scaler->Apply(540, 960);
  EXPECT_FLOAT_EQ(scaler->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->rectTransform()->worldRect(), (Rect{0, 0, 540, 960}));
  EXPECT_EQ(canvas->rectTransform()->size(), (Vector2{1080, 1920}));

  auto* child = GameObject::Create("Centre", canvas);  // centred anchors and pivot, 100 × 100
  Rect r = child->rectTransform()->worldRect();
  // The centre of 1080 × 1920 is (540, 960); less half the child's size that is (490, 910), and at
  // scale 0.5 it becomes (245, 455) with sides of 50.
  EXPECT_EQ(r, (Rect{245, 455, 50, 50}));
  EXPECT_TRUE(child->rectTransform()->ContainsScreenPoint({246, 456}));
  EXPECT_FALSE(child->rectTransform()->ContainsScreenPoint({244, 456}));

  auto* stretched = GameObject::Create("Full", canvas);
  stretched->rectTransform()->Stretch();
  EXPECT_EQ(stretched->rectTransform()->worldRect(), (Rect{0, 0, 540, 960}));
}

// Match 0 follows the width ratio and 1 the height ratio. Between them the logarithms are blended:
// ratios 2 and 1 at 0.5 give 2^0.5 × 1^0.5 = √2, where a linear blend would give 1.5.
TEST_F(CanvasScalerTest, MatchBlendsWidthAndHeightLogarithmically) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1125, 2436}, 0, 1125.0f / 1080},
      {{1125, 2436}, 1, 2436.0f / 1920},
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // twice the width, the same height
      {{1080, 1920}, 0.3f, 1},
  };
  for (const auto& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    scaler->Apply(c.screen.x, c.screen.y);
    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
    Rect r = canvas->rectTransform()->worldRect();
    EXPECT_NEAR(r.width, c.screen.x, 1e-2);
    EXPECT_NEAR(r.height, c.screen.y, 1e-2);
  }
}

TEST_F(CanvasScalerTest, ChangedMatchTakesEffectInTheNextLayout) {
  scaler->Apply(1125, 2436);
  // Apply is not called again, so the frame's own layout has to pick the new value up.
  scaler->matchWidthOrHeight = 1;
  Frames(1);
  EXPECT_NEAR(scaler->scaleFactor(), 2436.0f / 1920, 1e-4);
}

class CanvasGroupTest : public Testing::UiTest {};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
  auto* a = GameObject::Create("A", canvas);
  auto* b = GameObject::Create("B", a);
  auto* c = GameObject::Create("C", b);
  auto* d = GameObject::Create("D", c);
  a->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* bg = b->AddComponent<CanvasGroup>();
  bg->alpha = 0.5f;
  bg->interactable = false;
  auto* dg = d->AddComponent<CanvasGroup>();
  dg->alpha = 0.8f;

  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(a), 0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.25f);  // no group of its own
  // All three groups multiply: 0.5 × 0.5 × 0.8 = 0.2.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(d), 0.2f);
  EXPECT_TRUE(CanvasGroup::IsInteractable(a));
  EXPECT_FALSE(CanvasGroup::IsInteractable(d));
  EXPECT_TRUE(CanvasGroup::BlocksRaycasts(d));

  dg->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(d), 0.8f);
  EXPECT_TRUE(CanvasGroup::IsInteractable(d));

  bg->enabled = false;  // a disabled group has no effect
  // With B's group out, only A's 0.5 is left above C.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(c), 0.5f);
  EXPECT_TRUE(CanvasGroup::IsInteractable(c));
}

}  // namespace
}  // namespace Velorin
