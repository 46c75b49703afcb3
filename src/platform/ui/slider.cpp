/*
 * Turns pointer positions and set values into one clamped number and shows it through the anchors
 * of the fill and the handle. A pointer becomes a fraction of the track, then a value, and ends in
 * Set, which stores it, moves the visuals and then tells the listeners. Reads clamp the stored
 * number again, so a changed range takes effect without a new set.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace Velorin {

// The ends are sorted first because std::clamp needs low <= high, and minValue may be the larger
// one.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7 gives (7
  // - 10) / (0 - 10) = 0.3.
  if (minValue == maxValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  // Taken through value(), so it is already clamped to the present range: a value that moved
  // because the range shrank is not reported as a change by the next set.
  float old = value();
  value_ = Clamp(v);
  UpdateVisuals();
  if (notify && value_ != old) onValueChanged.Invoke(value_);
}

// Writes anchors on the slider's own axis and leaves the other axis alone. At t = 0.3 a reversed
// slider fills from 0.7 to 1 and puts its handle at 0.7.
void Slider::UpdateVisuals() {
  const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float t = normalizedValue();
  auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (fillRect) {
    auto* image = fillRect->GetComponent<Image>();
    if (image && image->type == Image::Type::Filled) {
      // A filled image shows the value by its fill amount over the whole rectangle.
      image->fillAmount = t;
      set(fillRect->anchorMin, 0);
      set(fillRect->anchorMax, 1);
    } else {
      set(fillRect->anchorMin, reverse ? 1 - t : 0);
      set(fillRect->anchorMax, reverse ? 1 : t);
    }
  }
  if (handleRect) {
    float at = reverse ? 1 - t : t;
    set(handleRect->anchorMin, at);
    set(handleRect->anchorMax, at);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::OnLayout() { UpdateVisuals(); }

void Slider::VisitReferences(ReferenceMap& map) {
  Selectable::VisitReferences(map);
  map(fillRect);
  map(handleRect);
  onValueChanged.VisitReferences(map);
}

void Slider::SetFromPointer(Vector2 screenPoint) {
  // The handle's parent is the track; without a handle, the fill's parent.
  RectTransform* track = handleRect ? handleRect->parent() : fillRect ? fillRect->parent() : nullptr;
  if (!track) return;
  Rect r = track->rect();
  Vector2 local = track->ScreenPointToLocal(screenPoint);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  if (length <= 0) return;
  // Measured from the track's low edge, as the local origin need not lie there: with r.x = -100,
  // width 200 and local.x = -40, t is 60 / 200 = 0.3.
  float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button == 0 && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (data.button == 0 && IsInteractable()) SetFromPointer(data.position);
}

}  // namespace Velorin
