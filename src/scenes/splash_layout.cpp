#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"

namespace Velorin {

using namespace Build;

namespace {
// The logos' pictures keep their own proportions inside these boxes.
constexpr Vector2 kBackendLogoBox{900, 500};
constexpr Vector2 kProductLogoBox{900, 700};
}  // namespace

SplashLayout BuildSplashLayout(GameObject* canvas) {
  SplashLayout out;
  out.background = Panel(canvas, "Background", {.style = theme.backdrop});
  Image* backend = Picture(canvas, "BackendLogo", {.at = Centre(kBackendLogoBox), .sprite = "logos/backend_logo"});
  out.backendLogoGroup = backend->gameObject()->AddComponent<CanvasGroup>();
  Image* product = Picture(canvas, "VelorinLogo", {.at = Centre(kProductLogoBox), .sprite = "logos/velorin_logo"});
  out.velorinLogoGroup = product->gameObject()->AddComponent<CanvasGroup>();
  return out;
}

}  // namespace Velorin
