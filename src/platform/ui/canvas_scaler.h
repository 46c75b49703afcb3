#pragma once
// Maps a design made for a reference resolution onto the screen. On the root canvas object:
// Apply(screen) makes the root rectangle cover the screen (world coordinates are screen pixels)
// while its children keep measuring in reference units, scaled by scaleFactor(). The frontends
// call Apply whenever the window size changes; the scaler applies the last size again in every
// layout pass, so changing matchWidthOrHeight takes effect in the same frame.
//
// MatchWidthOrHeight blends, on a logarithmic scale, between matching the width (0) and the
// height (1); Expand takes the smaller scale so that the whole reference fits, Shrink the larger
// so that it fills the screen.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Velorin {

class CanvasScaler : public Component {
 public:
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  void Apply(float screenWidth, float screenHeight);
  float scaleFactor() const { return scaleFactor_; }
  // The last size given to Apply, in pixels; (0, 0) before the first.
  Vector2 screenSize() const { return screen_; }
  // The scale for a screen size, without applying it.
  float ScaleFor(Vector2 screen) const;

  void OnLayout() override;

 private:
  Vector2 screen_;
  float scaleFactor_ = 1;
};

}  // namespace Velorin
