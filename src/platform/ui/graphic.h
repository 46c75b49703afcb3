#pragma once
// The base of everything the UI draws. Each graphic draws itself (Draw) over its RectTransform's
// rectangle in `color` × `tintColor`, with the alpha of the canvas groups above it, which the
// scene drawer hands over in the painter; the event system hits it when `raycastTarget` is on.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/component_kinds.h"

namespace Velorin {

class Painter;

class Graphic : public Component {
 public:
  Graphic() { AddKinds(ComponentKind::kGraphic); }
  Color color = Color::White();
  // Off: the pointer goes through to whatever is below.
  bool raycastTarget = true;
  // Off: not clipped by the rectangle masks above it.
  bool maskable = true;
  // Written by the widgets' state transitions (a pressed button's tint, a toggle's checkmark),
  // kept apart from `color`, which belongs to the scene and to tweens.
  Color tintColor = Color::White();

  // What the renderer multiplies the pixels by, before the canvas groups' alpha.
  Color drawColor() const;
  // Whether a screen point hits this graphic; the rectangle by default.
  virtual bool Raycast(Vector2 screenPoint) const;
  // Draws the graphic in screen coordinates; a plain graphic draws nothing.
  virtual void Draw(Painter& painter) const;
};

}  // namespace Velorin
