#pragma once
// A test world with the game's two scenes registered over the shipped resources in
// _App/Resources; the resource root the test found is put back after it.
#include <filesystem>

#include "platform/resources/resources.h"
#include "scenes/scenes.h"
#include "support/test_world.h"

namespace Velorin::Testing {

class SceneWorld : public TestWorld {
 protected:
  SceneWorld() : previousRoot(Resources::Root()) {
    Resources::SetRoot(VELORIN_RESOURCES);
    RegisterScenes(world);
  }
  ~SceneWorld() override { Resources::SetRoot(previousRoot); }

  std::filesystem::path previousRoot;
};

}  // namespace Velorin::Testing
