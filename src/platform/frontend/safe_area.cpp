/*
 * The desktop's answers: no insets are known, and no minimum touch size applies.
 */
#include "platform/frontend/safe_area.h"

namespace Velorin {

std::optional<ScreenInsets> DeviceSafeArea() { return std::nullopt; }

float MinTouchTargetPixels() { return 0; }

}  // namespace Velorin
