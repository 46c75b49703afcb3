/*
 * Resizes a rectangle to a clamped ratio, either from one of its own sides or from its parent's
 * size. The parent modes also overwrite the anchors and anchored position.
 */
#include "platform/ui/ratio_fitter.h"

#include <algorithm>

#include "platform/engine/rect_transform.h"

namespace Velorin {

void AspectRatioFitter::Fit() {
  RectTransform* rt = rectTransform();
  if (!rt || aspectMode == AspectMode::None) return;
  // The lower bound keeps the divisions below away from zero.
  const float ratio = std::clamp(aspectRatio, 0.001f, 1000.0f);
  Vector2 size = rt->size();
  switch (aspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors({size.x, size.x / ratio});
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors({size.y * ratio, size.y});
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* parent = rt->parent();
      if (!parent) return;
      Vector2 p = parent->size();
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->anchoredPosition = {0, 0};
      // The parent is wider than the ratio: fitting is bound by the height, enveloping by the
      // width.
      const bool wider = p.y * ratio < p.x;
      // With a 200 by 100 parent and ratio 1, `wider` is true. Fitting goes by height: sizeDelta.x
      // is 100 - 200, giving 100 by 100. Enveloping goes by width: sizeDelta.y is 200 - 100,
      // giving 200 by 200.
      const bool byWidth = wider != (aspectMode == AspectMode::FitInParent);
      rt->sizeDelta = byWidth ? Vector2{0, p.x / ratio - p.y} : Vector2{p.y * ratio - p.x, 0};
      return;
    }
  }
}

}  // namespace Velorin
