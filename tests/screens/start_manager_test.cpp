#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/ui/canvas_group.h"
#include "screens/start_manager.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// The splash runs on real time: the same timeline at time scale 1 and 0.
class StartManagerTest : public Testing::TestWorld, public ::testing::WithParamInterface<float> {
 protected:
  StartManagerTest() {
    world.RegisterScene(0, "Start", [this](Scene&) {
      auto* canvas = GameObject::Create("Canvas");
      splash = canvas->AddComponent<StartManager>();
      splash->backendLogoGroup = GameObject::Create("Backend", canvas)->AddComponent<CanvasGroup>();
      splash->velorinLogoGroup = GameObject::Create("Velorin", canvas)->AddComponent<CanvasGroup>();
    });
    world.RegisterScene(1, "Main", [this](Scene&) { mainBuiltAt = Time::unscaledTime(); });
  }

  // Runs frames until `seconds` of real time have passed since the scene loaded.
  void RunUntil(float seconds) {
    while (Time::unscaledTime() + kFrame / 2 < seconds && mainBuiltAt < 0) Frames(1);
  }

  StartManager* splash = nullptr;
  float mainBuiltAt = -1;
};

TEST_P(StartManagerTest, FadesTheBackendLogoInAndOutThenShowsTheProductAndLoads) {
  Time::SetTimeScale(GetParam());
  world.LoadScene(0);
  CanvasGroup* backend = splash->backendLogoGroup;
  CanvasGroup* product = splash->velorinLogoGroup;
  EXPECT_EQ(backend->alpha, 0);
  EXPECT_EQ(product->alpha, 0);

  RunUntil(0.95f);
  EXPECT_EQ(backend->alpha, 0) << "nothing before one second";
  RunUntil(1.25f);
  EXPECT_GT(backend->alpha, 0.2f);
  EXPECT_LT(backend->alpha, 1.0f);
  RunUntil(2.0f);
  EXPECT_EQ(backend->alpha, 1) << "held between 1.5 and 2.5 s";
  RunUntil(2.75f);
  EXPECT_GT(backend->alpha, 0.0f);
  EXPECT_LT(backend->alpha, 0.8f);
  EXPECT_EQ(product->alpha, 0);
  EXPECT_LT(mainBuiltAt, 0) << "the main scene waits for the product logo";

  Handle<CanvasGroup> backendHandle(backend);
  RunUntil(2.99f);
  EXPECT_EQ(product->alpha, 0);
  RunUntil(3.25f);
  EXPECT_FALSE(backendHandle) << "the main scene replaced the splash";
  // The main scene was asked for at 3.0 s and replaced the splash at the end of that frame
  // (give or take the frames the chained steps take to start).
  EXPECT_GE(mainBuiltAt, 3.0f - 0.001f);
  EXPECT_LE(mainBuiltAt, 3.0f + 4 * kFrame);
  EXPECT_EQ(world.activeScene()->name(), "Main");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, StartManagerTest, ::testing::Values(1.0f, 0.0f));

}  // namespace
}  // namespace Velorin
