/*
 * Turns edge distances and box sizes into anchors, pivot, position and size delta, with y running
 * up so that distances from the top turn negative, and Apply writes the five values to a
 * RectTransform.
 */
#include "scenes/place.h"

#include "platform/engine/rect_transform.h"

namespace Velorin {

// The size is a delta on the parent's own, so insets shrink it and uneven ones shift the centre:
// left 30 and right 10 in a parent 100 wide give x 10 and width -40, a box from 30 to 90.
Place Fill(Insets i) {
  return {{0, 0},
          {1, 1},
          {0.5f, 0.5f},
          {(i.left - i.right) / 2, (i.bottom - i.top) / 2},
          {-(i.left + i.right), -(i.top + i.bottom)}};
}

Place Centre(Vector2 size, Vector2 offset) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

// The pivot is on the band's outer edge; insets.bottom plays no part, since the height fixes the
// other edge.
Place Top(float height, Insets i) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {(i.left - i.right) / 2, -i.top}, {-(i.left + i.right), height}};
}

Place Bottom(float height, Insets i) {
  return {{0, 0}, {1, 0}, {0.5f, 0}, {(i.left - i.right) / 2, i.bottom}, {-(i.left + i.right), height}};
}

Place Left(float width, Insets i) {
  return {{0, 0}, {0, 1}, {0, 0.5f}, {i.left, (i.bottom - i.top) / 2}, {width, -(i.top + i.bottom)}};
}

Place Right(float width, Insets i) {
  return {{1, 0}, {1, 1}, {1, 0.5f}, {-i.right, (i.bottom - i.top) / 2}, {width, -(i.top + i.bottom)}};
}

Place TopLeft(Vector2 size, Vector2 inset) { return {{0, 1}, {0, 1}, {0, 1}, {inset.x, -inset.y}, size}; }
Place TopRight(Vector2 size, Vector2 inset) { return {{1, 1}, {1, 1}, {1, 1}, {-inset.x, -inset.y}, size}; }
Place BottomLeft(Vector2 size, Vector2 inset) { return {{0, 0}, {0, 0}, {0, 0}, {inset.x, inset.y}, size}; }
Place BottomRight(Vector2 size, Vector2 inset) { return {{1, 0}, {1, 0}, {1, 0}, {-inset.x, inset.y}, size}; }

Place TopCentre(Vector2 size, float fromTop) {
  return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -fromTop}, size};
}

void Apply(RectTransform& rt, const Place& place) {
  rt.anchorMin = place.anchorMin;
  rt.anchorMax = place.anchorMax;
  rt.pivot = place.pivot;
  rt.anchoredPosition = place.position;
  rt.sizeDelta = place.size;
}

}  // namespace Velorin
