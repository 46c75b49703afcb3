#include "screens/iphone_x_scalar.h"

#include "platform/engine/rect_transform.h"
#include "platform/ui/canvas_scaler.h"

namespace Velorin {

void IPhoneXScalar::Start() {
  // The scaler knows the screen in pixels once the frontend has applied it.
  if (scaler && scaler->screenSize().y > 0) ratio = scaler->screenSize().x / scaler->screenSize().y;
  if (ratio > kTallRatio || !scaler || !safeArea) return;

  scaler->matchWidthOrHeight = 0;
  // The bottom edge bottomOffset above the parent's bottom and the top edge topOffset below its
  // top, each edge moved alone: the rectangle keeps its anchors and its horizontal placement.
  // The edges are offsets from the anchors: lower = position - size × pivot, upper = lower + size.
  RectTransform& area = *safeArea;
  const float lower = bottomOffset;
  const float upper = -topOffset;
  area.sizeDelta.y = upper - lower;
  area.anchoredPosition.y = lower + area.sizeDelta.y * area.pivot.y;
}

void IPhoneXScalar::VisitReferences(ReferenceMap& map) {
  map(scaler);
  map(safeArea);
}

}  // namespace Velorin
