/*
 * Measures and positions children one axis at a time. Items collects the children taking part, Sum
 * folds their sizes into the group's own, and Arrange turns the same list into anchors, sizes and
 * positions through Place. The size queries also go through Items and Sum, so the group reports
 * and lays out from the same rules. Each axis is either along the stack or across it, and the two
 * cases are computed differently.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/content_size_fitter.h"

namespace Velorin {
namespace {

float& At(Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float At(const Vector2& v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }

// Puts the child at `pos` from the parent's left (or top) edge, `size` long along the axis.
void Place(RectTransform& child, Axis axis, float pos, float size, float scale) {
  // Both anchors meet at one point, so sizeDelta is the size itself. The point is the left edge,
  // or the top one, which is 1 because y points up.
  const float anchor = axis == Axis::Horizontal ? 0.0f : 1.0f;
  At(child.anchorMin, axis) = anchor;
  At(child.anchorMax, axis) = anchor;
  At(child.sizeDelta, axis) = size;
  const float pivot = At(child.pivot, axis);
  // The anchored position locates the pivot, not the edge: pos 10, size 100, pivot 0.5 and scale 1
  // give 60 horizontally and -60 vertically.
  At(child.anchoredPosition, axis) =
      axis == Axis::Horizontal ? pos + size * pivot * scale : -pos - size * (1 - pivot) * scale;
}

}  // namespace

std::vector<LayoutGroup::Item> LayoutGroup::Items(Axis axis) const {
  std::vector<Item> out;
  GameObject* go = gameObject();
  if (!go) return out;
  const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
  const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
  const bool useScale = axis == Axis::Horizontal ? childScaleWidth : childScaleHeight;
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    if (!child->activeSelf() || child->destroyPending()) continue;
    RectTransform* rt = child->rectTransform();
    if (LayoutUtility::IgnoresLayout(rt)) continue;
    LayoutSizes s;
    if (control) {
      s = LayoutUtility::GetSizes(rt, axis);
    } else {
      // An uncontrolled child counts with its current size as both minimum and preferred, so its
      // base share cannot shrink.
      s.min = s.preferred = At(rt->size(), axis);
    }
    // This applies to uncontrolled children too: their slot grows, and Arrange aligns them inside
    // it without resizing them.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    out.push_back({rt, s, useScale ? At(rt->localScale, axis) : 1.0f});
  }
  if (reverseArrangement) std::reverse(out.begin(), out.end());
  return out;
}

LayoutSizes LayoutGroup::Sum(const std::vector<Item>& items, Axis axis) const {
  const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  // True for the horizontal axis of a column and the vertical axis of a row. There children
  // overlap in extent, so the largest counts rather than the sum.
  const bool across = vertical_ == (axis == Axis::Horizontal);
  LayoutSizes total{pad, pad, 0};
  for (const auto& item : items) {
    const float min = item.sizes.min * item.scale;
    const float preferred = item.sizes.preferred * item.scale;
    const float flexible = item.sizes.flexible * item.scale;
    if (across) {
      total.min = std::max(total.min, min + pad);
      total.preferred = std::max(total.preferred, preferred + pad);
      total.flexible = std::max(total.flexible, flexible);
    } else {
      total.min += min + spacing;
      total.preferred += preferred + spacing;
      total.flexible += flexible;
    }
  }
  // The loop adds a gap after each child, one too many: three children of 50 with spacing 10 reach
  // 180 and come back to 170, plus padding.
  if (!across && !items.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

float LayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding) const {
  const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  const float available = At(rectTransform()->size(), axis);
  // Negative when the content is too large; the alignment then spreads the overflow, half to
  // either side when centred.
  const float surplus = available - (requiredWithoutPadding + pad);
  const float alignment = axis == Axis::Horizontal ? HorizontalAlignment(childAlignment)
                                                   : VerticalAlignmentFromTop(childAlignment);
  return (axis == Axis::Horizontal ? padding.left : padding.top) + surplus * alignment;
}

void LayoutGroup::Arrange(Axis axis) {
  const float size = At(rectTransform()->size(), axis);
  const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
  const float alignment = axis == Axis::Horizontal ? HorizontalAlignment(childAlignment)
                                                   : VerticalAlignmentFromTop(childAlignment);
  const bool across = vertical_ == (axis == Axis::Horizontal);
  const auto items = Items(axis);

  if (across) {
    const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
    const float inner = size - pad;
    for (const auto& [child, s, scale] : items) {
      // A flexible child asks for the whole size and is cut to the inner one. With inner 180 and
      // preferred 100 it gets 180 if flexible, otherwise 100, and its minimum wins over both.
      const float required = std::max(s.min, std::min(inner, s.flexible > 0 ? size : s.preferred));
      const float start = StartOffset(axis, required * scale);
      if (control) {
        Place(*child, axis, start, required, scale);
      } else {
        const float own = At(child->size(), axis);
        Place(*child, axis, start + (required - own) * alignment, own, scale);
      }
    }
    return;
  }

  const LayoutSizes total = Sum(items, axis);
  float pos = axis == Axis::Horizontal ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  const float surplus = size - total.preferred;
  if (surplus > 0) {
    // With nobody to take the surplus, the block moves as a whole by the alignment; otherwise the
    // children absorb it and start at the padding.
    if (total.flexible == 0) {
      const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
      // Sum already includes the padding and StartOffset adds it again, so it is taken off here.
      pos = StartOffset(axis, total.preferred - pad);
    } else {
      flexibleMultiplier = surplus / total.flexible;
    }
  }
  float minToPreferred = 0;
  // The test avoids dividing by zero. Totals of 100 and 200 in a size of 150 give 0.5, so each
  // child stops halfway; below the total minimum the factor is 0 and the children overflow.
  if (total.min != total.preferred)
    minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (const auto& [child, s, scale] : items) {
    // A surplus of 60 over flexible sizes 1 and 2 adds 20 and 40 at scale 1.
    const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleMultiplier;
    if (control) {
      Place(*child, axis, pos, childSize, scale);
    } else {
      const float own = At(child->size(), axis);
      Place(*child, axis, pos + (childSize - own) * alignment, own, scale);
    }
    // Advances by the slot rather than the child's own size, so an uncontrolled child does not
    // pull its successors out of step.
    pos += childSize * scale + spacing;
  }
}

void LayoutGroup::SetLayout() {
  if (!rectTransform()) return;
  Arrange(Axis::Horizontal);
  if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled) fitter->Fit();
  Arrange(Axis::Vertical);
}

}  // namespace Velorin
