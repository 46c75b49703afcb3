/*
 * Multiplies the two colours channel by channel and answers pointer hits from the rectangle alone,
 * so without a RectTransform nothing is hit.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/rect_transform.h"
#include "platform/ui/painter.h"

namespace Velorin {

Color Graphic::drawColor() const {
  return {color.r * tintColor.r, color.g * tintColor.g, color.b * tintColor.b, color.a * tintColor.a};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  auto* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::Draw(Painter&) const {}

}  // namespace Velorin
