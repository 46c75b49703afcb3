/*
 * Registers two tiny scenes and switches between them to check which objects remain. A background
 * load keeps the old scene until a frame has passed, then replaces it, apart from objects that
 * asked to survive. An unregistered index gives null and a logged error.
 */
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

struct Survivor : Component {
  // Runs while the scene is being built, so the object is already marked before any later load can
  // remove it.
  void Awake() override { GameObject::DontDestroyOnLoad(gameObject()); }
};

class SceneTest : public Testing::TestWorld {
 protected:
  SceneTest() {
    world.RegisterScene(0, "Start", [](Scene&) {
      GameObject::Create("Logo");
      GameObject::Create("Keeper")->AddComponent<Survivor>();
    });
    world.RegisterScene(1, "Main", [](Scene&) { GameObject::Create("Canvas"); });
  }
};

TEST_F(SceneTest, BackgroundLoadReplacesTheSceneAfterAFrameAndKeepsSurvivors) {
  world.LoadScene(0);
  // A handle, because the object must be seen to disappear after the switch.
  Handle<GameObject> logo(world.Find("Logo"));
  ASSERT_TRUE(logo);

  auto load = world.LoadSceneAsync(1);
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(logo) << "the old scene stays until the new one has loaded";
  Frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_FALSE(logo);
  EXPECT_EQ(world.activeScene()->name(), "Main");
  EXPECT_NE(world.Find("Canvas"), nullptr);
  EXPECT_NE(world.Find("Keeper"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIndexIsAnError) {
  EXPECT_EQ(world.LoadScene(7), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No scene is registered with index 7"));
}

}  // namespace
}  // namespace Velorin
