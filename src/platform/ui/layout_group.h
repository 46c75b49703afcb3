#pragma once
// Places the active children of its object in a column (VerticalLayoutGroup) or a row
// (HorizontalLayoutGroup), every frame in OnLayout, and tells its own parent the size that needs.
//
// Along the layout axis each child gets its minimum size, grows towards its preferred size as
// room allows, and then shares what is left by its flexible size (childForceExpand makes every
// child at least 1 flexible). Across, a child fills the inner width (height) if flexible, else
// takes its preferred size, never less than its minimum. Without childControl the group leaves a
// child's size alone and only moves it. Children are placed from the padding inwards, separated
// by `spacing`; free space is distributed by `childAlignment`. The horizontal axis is laid out
// before the vertical one, so wrapped texts measure their height at their new width. A
// ContentSizeFitter on the same object is applied in between.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/text.h"

namespace Velorin {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public LayoutSource {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  // Children's local scale counts towards the room they take.
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  // Places the last child first.
  bool reverseArrangement = false;

  bool isVertical() const { return vertical_; }
  // Places the children now.
  void SetLayout();

  void OnLayout() override { SetLayout(); }
  LayoutSizes Sizes(Axis axis) const override { return Sum(Items(axis), axis); }
  float MinSize(Axis axis) const override { return Sizes(axis).min; }
  float PreferredSize(Axis axis) const override { return Sizes(axis).preferred; }
  float FlexibleSize(Axis axis) const override { return Sizes(axis).flexible; }

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  // A child taking part, with its sizes along one axis (not yet scaled).
  struct Item {
    RectTransform* rect;
    LayoutSizes sizes;
    float scale;
  };

  std::vector<Item> Items(Axis axis) const;
  LayoutSizes Sum(const std::vector<Item>& items, Axis axis) const;
  float StartOffset(Axis axis, float requiredWithoutPadding) const;
  void Arrange(Axis axis);

  bool vertical_;
};

}  // namespace Velorin
