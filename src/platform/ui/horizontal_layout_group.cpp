/*
 * Passes false to LayoutGroup, making horizontal the axis children stack along.
 */
#include "platform/ui/horizontal_layout_group.h"

namespace Velorin {

HorizontalLayoutGroup::HorizontalLayoutGroup() : LayoutGroup(false) {}

}  // namespace Velorin
