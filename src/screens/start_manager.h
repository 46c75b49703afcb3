#pragma once
// The splash of the start scene: the game backend's logo fades in and out, then the product
// logo fades in while the main scene loads in the background. Every delay is real time, so a
// time scale of 0 does not hold the splash up.
#include "platform/engine/component.h"
#include "platform/ui/canvas_group.h"

namespace Velorin {

class StartManager : public Component {
 public:
  CanvasGroup* velorinLogoGroup = nullptr;
  CanvasGroup* backendLogoGroup = nullptr;

  // Seconds from the start of the scene.
  static constexpr float kBackendFadeInAt = 1.0f;
  static constexpr float kFadeDuration = 0.5f;
  static constexpr float kBackendHold = 1.0f;
  static constexpr int kMainSceneIndex = 1;

  void Start() override;
  void VisitReferences(ReferenceMap& map) override {
    map(velorinLogoGroup);
    map(backendLogoGroup);
  }

 private:
  void FadeBackendOut();
  void ShowProductAndLoad();
};

}  // namespace Velorin
