// The page's safe-area insets, read from a hidden element padded by env(safe-area-inset-*) (a
// page with viewport-fit=cover gets the notch's; 0 where the browser keeps the page clear of it
// itself), in device pixels: the canvas's pixels.
#include <emscripten.h>

#include "platform/frontend/safe_area.h"

namespace Velorin {
namespace {

// clang-format off
EM_JS(void, ReadInsets, (float* out), {
  let probe = document.getElementById("velorin-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "velorin-safe-area";
    probe.style.cssText = "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;" +
      "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
      "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  const ratio = window.devicePixelRatio || 1;
  const px = (v) => (parseFloat(v) || 0) * ratio;
  HEAPF32[(out >> 2) + 0] = px(style.paddingTop);
  HEAPF32[(out >> 2) + 1] = px(style.paddingBottom);
  HEAPF32[(out >> 2) + 2] = px(style.paddingLeft);
  HEAPF32[(out >> 2) + 3] = px(style.paddingRight);
});
// clang-format on

// clang-format off
EM_JS(float, DevicePixelRatio, (), { return window.devicePixelRatio || 1; });
// clang-format on

}  // namespace

float MinTouchTargetPixels() { return 44 * DevicePixelRatio(); }

std::optional<ScreenInsets> DeviceSafeArea() {
  float values[4] = {};
  ReadInsets(values);
  return ScreenInsets{values[0], values[1], values[2], values[3]};
}

}  // namespace Velorin
