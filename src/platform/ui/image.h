#pragma once
// Shows a sprite over its rectangle: stretched (Simple, optionally keeping the sprite's
// proportions), nine-sliced by the sprite's border (Sliced), or partly (Filled, by fillAmount).
// Its preferred size is the sprite's native size, so layout groups and aspect-ratio helpers can
// follow the picture.
#include "platform/ui/graphic.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/sprite.h"

namespace Velorin {

class Image : public Graphic, public LayoutSource {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // For Horizontal: 0 fills from the left, 1 from the right. For Vertical: 0 from the bottom,
  // 1 from the top. For Radial360: 0 starts at the bottom, then right, top, left.
  using FillOrigin = int;

  SpritePtr sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  // Sliced: draw the middle part
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  // Filled: the shown share of the picture, 0 to 1 (the renderer clamps it).
  float fillAmount = 1;

  // Resizes the rectangle to the sprite's native size.
  void SetNativeSize();
  // The rectangle the picture covers, in local coordinates: the whole rectangle, or with
  // preserveAspect the largest part of it with the sprite's proportions, centred.
  Rect drawRect() const;

  // Simple: stretched over drawRect; Sliced: the border keeps its size on screen and the middle
  // stretches; Filled: horizontal, vertical or radial. Untextured images fill with their colour.
  void Draw(Painter& painter) const override;

  float MinSize(Axis axis) const override;
  float PreferredSize(Axis axis) const override;

 private:
  void DrawSliced(Painter& painter, Rect dest, Color tint) const;
  void DrawFilled(Painter& painter, Rect dest, Color tint) const;
};

}  // namespace Velorin
