#pragma once
// Where a UI object sits in its parent, written the way a layout reads: stretched over the
// parent, a band along one edge, a box at a corner or centred. Values are reference units.
#include "platform/engine/math.h"

namespace Velorin {

class RectTransform;

// Distances from the parent's edges.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
constexpr Insets Uniform(float all) { return {all, all, all, all}; }

struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};  // of the pivot from the anchors
  Vector2 size{100, 100};  // added to the distance between the anchors
};

// The whole parent, less the insets.
Place Fill(Insets insets = {});
// A box of `size` whose centre is `offset` from the parent's centre (y up).
Place Centre(Vector2 size, Vector2 offset = {0, 0});
// Full-width bands `height` high along the top or bottom edge; the insets keep them off the
// edges (insets.top moves a top band down).
Place Top(float height, Insets insets = {});
Place Bottom(float height, Insets insets = {});
// Full-height bands `width` wide along the leading or trailing edge.
Place Left(float width, Insets insets = {});
Place Right(float width, Insets insets = {});
// A box of `size` in a corner, `inset` away from both of its edges.
Place TopLeft(Vector2 size, Vector2 inset = {0, 0});
Place TopRight(Vector2 size, Vector2 inset = {0, 0});
Place BottomLeft(Vector2 size, Vector2 inset = {0, 0});
Place BottomRight(Vector2 size, Vector2 inset = {0, 0});
// A box of `size` centred across the parent, its top edge `fromTop` below the parent's top.
Place TopCentre(Vector2 size, float fromTop);

void Apply(RectTransform& rt, const Place& place);

}  // namespace Velorin
