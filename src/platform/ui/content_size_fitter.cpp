/*
 * Measures the content along each constrained axis and resizes the rectangle around its pivot.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_utility.h"

namespace Velorin {

void ContentSizeFitter::Fit() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vector2 size = rt->size();
  auto fitted = [rt](FitMode mode, Axis axis, float current) {
    switch (mode) {
      case FitMode::Unconstrained:
        return current;
      case FitMode::MinSize:
        return LayoutUtility::GetSizes(rt, axis).min;
      case FitMode::PreferredSize:
        return LayoutUtility::GetSizes(rt, axis).preferred;
    }
    return current;
  };
  // Both axes are measured before the rectangle changes, so the new width does not affect the
  // height found in this call. An unconstrained axis passes its current size through.
  Vector2 wanted{fitted(horizontalFit, Axis::Horizontal, size.x),
                 fitted(verticalFit, Axis::Vertical, size.y)};
  if (!(wanted == size)) rt->SetSizeWithCurrentAnchors(wanted);
}

void ContentSizeFitter::OnLayout() {
  // One enabled layout group is enough to leave the fitting to that group's pass; disabled ones do
  // not count.
  for (const LayoutGroup* group : gameObject()->GetComponents<LayoutGroup>())
    if (group->enabled) return;
  Fit();
}

}  // namespace Velorin
