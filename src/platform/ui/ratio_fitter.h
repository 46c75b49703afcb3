#pragma once
// Keeps its object's rectangle at a width-to-height ratio, in OnLayout:
//   WidthControlsHeight  the height follows the width;
//   HeightControlsWidth  the width follows the height;
//   FitInParent          the largest rectangle of that ratio inside the parent;
//   EnvelopeParent       the smallest rectangle of that ratio that covers the parent.
// The last two stretch the anchors over the parent and place the rectangle by its pivot: a
// centred pivot centres it.
#include "platform/engine/component.h"

namespace Velorin {

class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  AspectMode aspectMode = AspectMode::None;
  // Width divided by height; kept within [0.001, 1000].
  float aspectRatio = 1;

  void Fit();
  void OnLayout() override { Fit(); }
};

}  // namespace Velorin
