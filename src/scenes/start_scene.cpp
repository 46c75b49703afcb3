#include "platform/engine/world.h"
#include "platform/resources/resources.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "scenes/scenes.h"
#include "screens/start_manager.h"

namespace Velorin {

void BuildStartScene(Scene&) {
  GameObject* canvas = Build::RootCanvas("SplashCanvas");
  SplashLayout splash = BuildSplashLayout(canvas);
  auto* manager = canvas->AddComponent<StartManager>();
  manager->backendLogoGroup = splash.backendLogoGroup;
  manager->velorinLogoGroup = splash.velorinLogoGroup;
}

void RegisterScenes(World& world) {
  world.RegisterScene(kStartSceneIndex, "Start", BuildStartScene);
  world.RegisterScene(kMainSceneIndex, "Main", BuildMainScene);
  // Nothing that only a finished scene used stays loaded: the splash logos go with the splash.
  world.sceneUnloaded.Add([](int, const std::string&) { Resources::UnloadUnusedAssets(); });
}

}  // namespace Velorin
