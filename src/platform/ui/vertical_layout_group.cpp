/*
 * Adds only the constructor argument true, which makes LayoutGroup stack vertically.
 */
#include "platform/ui/vertical_layout_group.h"

namespace Velorin {

VerticalLayoutGroup::VerticalLayoutGroup() : LayoutGroup(true) {}

}  // namespace Velorin
