/*
 * Picks the width or height field for the asked axis and returns it raw, so negative values reach
 * the caller unchanged.
 */
#include "platform/ui/layout_element.h"

namespace Velorin {

float LayoutElement::MinSize(Axis axis) const { return axis == Axis::Horizontal ? minWidth : minHeight; }

float LayoutElement::PreferredSize(Axis axis) const {
  return axis == Axis::Horizontal ? preferredWidth : preferredHeight;
}

float LayoutElement::FlexibleSize(Axis axis) const {
  return axis == Axis::Horizontal ? flexibleWidth : flexibleHeight;
}

}  // namespace Velorin
