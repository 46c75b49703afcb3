/*
 * Takes the four corners of a local rectangle to world coordinates and boxes them, so a rotated
 * rectangle yields a larger upright one: a unit square turned by 45 degrees becomes about 1.41
 * wide and high.
 */
#include "platform/ui/painter.h"

#include <algorithm>

#include "platform/engine/rect_transform.h"

namespace Velorin {

Rect ScreenRectOf(const RectTransform& rt, Rect local) {
  Affine2 m = rt.LocalToWorld();
  Vector2 corners[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMin(), local.yMax()}),
                        m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Velorin
