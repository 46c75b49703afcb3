#pragma once
// The placement of every UI object, as anchors into its parent's rectangle. World coordinates are
// screen pixels with the origin at the bottom-left and y growing upwards; the canvas scaler makes
// the root object's rectangle cover the screen.
#include <array>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Velorin {

class RectTransform : public Component {
 public:
  // Anchors and pivot are fractions of the parent's rectangle and of this one, from bottom-left.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // The pivot's offset from the anchor reference point, in the parent's units.
  Vector2 anchoredPosition{0, 0};
  // Size added to the distance between the anchors.
  Vector2 sizeDelta{100, 100};
  Vector2 localScale{1, 1};
  float localRotation = 0;  // degrees, counter-clockwise

  RectTransform* parent() const;

  // The rectangle in local coordinates (origin at the pivot).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Local to world (screen) coordinates.
  Affine2 LocalToWorld() const;
  // Bottom-left, top-left, top-right, bottom-right, in world coordinates.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The smallest axis-aligned rectangle around the world corners.
  Rect worldRect() const;
  // The pivot in world coordinates; setting it moves anchoredPosition.
  Vector2 position() const;
  void SetPosition(Vector2 world);
  Vector2 lossyScale() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  Vector2 ScreenPointToLocal(Vector2 screenPoint) const;

  // Changes sizeDelta so the rectangle gets this size along the current anchors.
  void SetSizeWithCurrentAnchors(Vector2 newSize);
  // Anchors stretched over the whole parent with no margin.
  void Stretch();

 private:
  // The parent's rectangle in the parent's local coordinates (an empty one at a root).
  Rect ParentRect() const;
  Vector2 LocalPosition() const;  // the pivot in the parent's local coordinates
};

}  // namespace Velorin
