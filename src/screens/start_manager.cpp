#include "screens/start_manager.h"

#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

namespace Velorin {

// 0 s both logos hidden; 1.0 s the backend logo fades in (0.5 s); it holds 1.0 s; 2.5 s it fades
// out (0.5 s); 3.0 s the product logo fades in and the main scene starts loading.
void StartManager::Start() {
  if (!velorinLogoGroup || !backendLogoGroup) return;
  velorinLogoGroup->alpha = 0;
  backendLogoGroup->alpha = 0;
  Handle<Component> self(this);
  Tweens::Fade(backendLogoGroup, 1, kFadeDuration)
      .SetDelay(kBackendFadeInAt)
      .SetUpdate(true)
      .OnComplete([self] {
        Tweens::DelayedCall(kBackendHold, [self] {
          if (self) static_cast<StartManager*>(self.get())->FadeBackendOut();
        });
      });
}

void StartManager::FadeBackendOut() {
  Handle<Component> self(this);
  Tweens::Fade(backendLogoGroup, 0, kFadeDuration).SetUpdate(true).OnComplete([self] {
    if (self) static_cast<StartManager*>(self.get())->ShowProductAndLoad();
  });
}

void StartManager::ShowProductAndLoad() {
  Tweens::Fade(velorinLogoGroup, 1, kFadeDuration).SetUpdate(true);
  if (World* world = World::current()) world->LoadSceneAsync(kMainSceneIndex);
}

}  // namespace Velorin
