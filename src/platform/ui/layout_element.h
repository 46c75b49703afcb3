#pragma once
// Overrides the sizes a layout group reads from an object (values below 0 are not set and leave
// the object's other sources to answer), or takes the object out of its parent's layout.
#include "platform/engine/component.h"
#include "platform/ui/layout_utility.h"

namespace Velorin {

class LayoutElement : public Component, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int priority = 1;

  float MinSize(Axis axis) const override;
  float PreferredSize(Axis axis) const override;
  float FlexibleSize(Axis axis) const override;
  int layoutPriority() const override { return priority; }
  bool IgnoresLayout() const override { return ignoreLayout; }
};

}  // namespace Velorin
