#pragma once
// Resizes its object to the size its content asks for (the minimum or preferred size of the
// object's layout sources, such as a layout group or a text), along the axes that are not left
// Unconstrained. The object grows from its pivot: a list whose pivot is at its top grows down.
#include "platform/engine/component.h"

namespace Velorin {

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Resizes now.
  void Fit();
  // A layout group on the same object fits in the middle of its own pass instead, after placing
  // its children across and before placing them along.
  void OnLayout() override;
};

}  // namespace Velorin
