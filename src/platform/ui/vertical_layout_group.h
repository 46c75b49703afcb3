#pragma once
// Stacks the children from the top down (see LayoutGroup).
#include "platform/ui/layout_group.h"

namespace Velorin {

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup();
};

}  // namespace Velorin
