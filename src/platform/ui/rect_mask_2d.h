#pragma once
// Clips everything below its object to its object's rectangle: the renderer draws only the parts
// inside, and the pointer hits nothing outside. Scroll views put one on their viewport.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/component_kinds.h"

namespace Velorin {

class RectMask2D : public Component {
 public:
  RectMask2D() { AddKinds(ComponentKind::kRectMask); }
  bool clipsChildren = true;

  // True when the component clips: enabled, with clipsChildren on.
  bool isClipping() const { return enabled && clipsChildren; }
  // Whether a screen point lies inside the clipping rectangle.
  bool Contains(Vector2 screenPoint) const;
};

}  // namespace Velorin
