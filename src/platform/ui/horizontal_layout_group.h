#pragma once
// Lines the children up from left to right (see LayoutGroup).
#include "platform/ui/layout_group.h"

namespace Velorin {

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup();
};

}  // namespace Velorin
