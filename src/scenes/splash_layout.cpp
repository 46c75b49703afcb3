/*
 * Builds the splash as a backdrop and two centred logos, and returns the handles its caller needs
 * to drive them.
 */
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"

namespace Velorin {

SplashLayout BuildSplashLayout(GameObject* canvas) {
  SplashLayout out;
  out.background = Build::Panel(canvas, "Background", {.style = theme.backdrop});
  Image* backend = Build::Picture(canvas, "BackendLogo",
                                  {.at = Centre(theme.backendLogoBox), .sprite = "logos/backend_logo"});
  // Each logo gets a group of its own, so the opacity of one can change without touching the
  // other.
  out.backendLogoGroup = backend->gameObject()->AddComponent<CanvasGroup>();
  Image* product = Build::Picture(canvas, "VelorinLogo",
                                  {.at = Centre(theme.productLogoBox), .sprite = "logos/velorin_logo"});
  out.velorinLogoGroup = product->gameObject()->AddComponent<CanvasGroup>();
  return out;
}

}  // namespace Velorin
