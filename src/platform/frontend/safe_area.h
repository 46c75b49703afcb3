#pragma once
// The edges of the screen the device keeps for itself (a notch, rounded corners, the home
// indicator), in screen pixels, where the platform says what they are: the browser does, through
// the page's env(safe-area-inset-*). Where it does not (the desktop), there is no value, and the
// game keeps its own rule for tall screens.
#include <optional>

namespace Velorin {

struct ScreenInsets {
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;
};

std::optional<ScreenInsets> DeviceSafeArea();

// The smallest rectangle a finger should have to hit, in screen pixels (EventSystem's
// minTargetPixels): 44 CSS pixels in the browser, where a page is sized for fingers; 0 on the
// desktop, where the mouse hits what it points at.
float MinTouchTargetPixels();

}  // namespace Velorin
