/*
 * Puts a rectangle's scale, anchored position and rotation back to neutral, leaving its sizeDelta
 * alone.
 */
#include "screens/velorin_extensions.h"

#include "platform/engine/rect_transform.h"

namespace Velorin {

void VelorinExtensions::Reset(RectTransform& t) {
  t.localScale = {1, 1};
  t.anchoredPosition = {0, 0};
  t.localRotation = 0;
}

}  // namespace Velorin
