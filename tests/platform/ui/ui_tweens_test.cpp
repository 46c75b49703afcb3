/*
 * Runs the fade and colour tweens on a panel in simulated time and checks their values, their
 * completion callback and how they are tied to their target. A null target must give an inactive
 * tween and an error in the log.
 */
#include "platform/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class UiTweensTest : public Testing::TestWorld {
 protected:
  GameObject* panel = GameObject::Create("Panel");
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  Graphic* graphic = panel->AddComponent<Graphic>();
};

TEST_F(UiTweensTest, FadeOutThenHideAsAScreenCloses) {
  group->alpha = 1;
  Tweens::Fade(group, 0, 0.5f).OnComplete([this] { panel->SetActive(false); });
  Seconds(0.25f);
  // Halfway through, out-quad has covered 1 - (1 - 0.5)² = 0.75 of the way from 1 to 0, which
  // leaves 0.25.
  EXPECT_NEAR(group->alpha, 0.25f, 1e-3f);  // the default easing is out-quad
  EXPECT_TRUE(panel->activeSelf());
  Seconds(0.25f);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UiTweensTest, ColourHighlightIsBoundToItsGraphic) {
  const Color green{0, 1, 0, 1};
  // With a single loop the yoyo has no way back, so the colour ends on green.
  Tweens::Color(graphic, green, 0.25f).SetLoops(1, LoopType::Yoyo);
  Tweens::Fade(group, 0, 1);
  EXPECT_TRUE(Tweens::IsTweening(graphic));
  Seconds(0.25f);
  EXPECT_EQ(graphic->color, green);
  EXPECT_FALSE(Tweens::IsTweening(graphic));
  // The one-second fade is still running after 0.25 s, so one tween is there to kill.
  EXPECT_EQ(Tweens::Kill(group), 1);
}

TEST_F(UiTweensTest, MissingComponentLogsAnError) {
  EXPECT_FALSE(Tweens::Fade(nullptr, 1, 0.25f).IsActive());
  EXPECT_FALSE(Tweens::Color(nullptr, Color::Red(), 0.25f).IsActive());
  EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace Velorin
