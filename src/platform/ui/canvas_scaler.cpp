/*
 * Derives one scale from screen and reference size, then sizes the root rectangle so that, once
 * scaled, it covers the screen.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/rect_transform.h"

namespace Velorin {

float CanvasScaler::ScaleFor(Vector2 screen) const {
  // Falling back to 1 keeps the logarithms and the division in Apply away from zero.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = screen.x / referenceResolution.x;
  const float byHeight = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Averaging logarithms treats doubling and halving as equal and opposite: scales 2 and 0.5
      // at t = 0.5 give 1, not 1.25.
      return std::exp2(std::log2(byWidth) * (1 - t) + std::log2(byHeight) * t);
    }
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
  }
  return 1;
}

void CanvasScaler::Apply(float screenWidth, float screenHeight) {
  screen_ = {screenWidth, screenHeight};
  scaleFactor_ = ScaleFor(screen_);
  RectTransform* rt = rectTransform();
  if (!rt) return;
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {0, 0};
  rt->localRotation = 0;
  rt->localScale = {scaleFactor_, scaleFactor_};
  // With both anchors at one point, sizeDelta is the size itself. A 2160 pixel width at scale 2
  // becomes 1080 units.
  rt->sizeDelta = screen_ / scaleFactor_;
}

void CanvasScaler::OnLayout() {
  if (screen_.x > 0 && screen_.y > 0) Apply(screen_.x, screen_.y);
}

}  // namespace Velorin
