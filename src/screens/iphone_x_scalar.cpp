#include "screens/iphone_x_scalar.h"

#include "platform/engine/rect_transform.h"
#include "platform/frontend/safe_area.h"
#include "platform/ui/canvas_scaler.h"

namespace Velorin {

void IPhoneXScalar::Start() {
  // The scaler knows the screen in pixels once the frontend has applied it.
  if (scaler && scaler->screenSize().y > 0) ratio = scaler->screenSize().x / scaler->screenSize().y;
  if (ratio > kTallRatio || !scaler || !safeArea) return;

  scaler->matchWidthOrHeight = 0;
  // Where the device names its insets (the browser does), they take the place of the fixed
  // offsets, in canvas units at the width-matched scale, each keeping its offset's sign (an area
  // that reaches back out over the insets reaches out by the device's).
  if (const auto insets = DeviceSafeArea(); insets && scaler->screenSize().x > 0) {
    const float perUnit = scaler->screenSize().x / scaler->referenceResolution.x;
    topOffset = (topOffset < 0 ? -insets->top : insets->top) / perUnit;
    bottomOffset = (bottomOffset < 0 ? -insets->bottom : insets->bottom) / perUnit;
  }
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
