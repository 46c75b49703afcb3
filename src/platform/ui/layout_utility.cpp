/*
 * Answers what size an object wants along an axis by polling the layout sources among its
 * components. GetSizes does the work: it offers the three sizes of each enabled source to three
 * separate Picks, so the minimum may come from one component and the preferred size from another.
 * The single-size getters run the same full poll and return one field. Nothing is cached between
 * calls.
 */
#include "platform/ui/layout_utility.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"

namespace Velorin {
namespace {

bool Enabled(const LayoutSource* source) {
  // LayoutSource doesn't derive from Component, so this casts across to the other base; a source
  // that is no component counts as disabled.
  auto* c = dynamic_cast<const Component*>(source);
  return c && c->enabled;
}

// Keeps the value of the source with the highest priority, the largest among equal priorities.
struct Pick {
  float value;
  int priority = -(1 << 30);
  void Offer(float v, int p) {
    // Skipped before the priority is compared, so a source at priority 5 answering -1 leaves the
    // 20 of a source at priority 0 standing.
    if (v < 0) return;
    if (p > priority || (p == priority && v > value)) {
      priority = p;
      value = v;
    }
  }
};

}  // namespace

LayoutSizes LayoutUtility::GetSizes(const RectTransform* rect, Axis axis) {
  Pick min{0}, preferred{0}, flexible{0};
  if (rect && rect->gameObject()) {
    for (const LayoutSource* source : rect->gameObject()->GetComponents<LayoutSource>()) {
      if (!Enabled(source)) continue;
      const int p = source->layoutPriority();
      const LayoutSizes s = source->Sizes(axis);
      min.Offer(s.min, p);
      preferred.Offer(s.preferred, p);
      flexible.Offer(s.flexible, p);
    }
  }
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) { return GetSizes(rect, axis).min; }

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
  return GetSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
  return GetSizes(rect, axis).flexible;
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (!rect || !rect->gameObject()) return true;
  for (const LayoutSource* source : rect->gameObject()->GetComponents<LayoutSource>())
    if (Enabled(source) && source->IgnoresLayout()) return true;
  return false;
}

}  // namespace Velorin
