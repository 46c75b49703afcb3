/*
 * Tests a screen point against the object's rectangle; without one, nothing is inside.
 */
#include "platform/ui/rect_mask_2d.h"

#include "platform/engine/rect_transform.h"

namespace Velorin {

bool RectMask2D::Contains(Vector2 screenPoint) const {
  auto* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace Velorin
