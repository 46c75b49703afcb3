#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "scenes/scene_building.h"
#include "scenes/scenes.h"
#include "screens/start_manager.h"

namespace Velorin {

using namespace SceneBuilding;

void BuildStartScene(Scene&) {
  GameObject* canvas = CreateCanvas("SplashCanvas");
  CreateStretched("Background", canvas)->AddComponent<Image>()->color = Color::White();

  GameObject* backend = CreateCentred("BackendLogo", canvas, {900, 500});
  AddPicture(backend, "logos/backend_logo");
  GameObject* product = CreateCentred("VelorinLogo", canvas, {900, 700});
  AddPicture(product, "logos/velorin_logo");

  auto* splash = canvas->AddComponent<StartManager>();
  splash->backendLogoGroup = backend->AddComponent<CanvasGroup>();
  splash->velorinLogoGroup = product->AddComponent<CanvasGroup>();
}

void RegisterScenes(World& world) {
  world.RegisterScene(kStartSceneIndex, "Start", BuildStartScene);
  world.RegisterScene(kMainSceneIndex, "Main", BuildMainScene);
}

}  // namespace Velorin
