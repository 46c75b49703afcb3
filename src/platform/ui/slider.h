#pragma once
// A value between minValue and maxValue shown as a fill and a handle. SetValue clamps (and rounds
// with wholeNumbers), moves the fill's and the handle's anchors, and tells onValueChanged when the
// value changed. A press or drag on the slider sets the value under the pointer while the slider
// can be used.
#include "platform/engine/rect_transform.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Velorin {

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // The fill stretches from the start edge of its parent to the value; the handle sits at the
  // value inside its parent.
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float value() const;
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value as a fraction of the range, 0 to 1.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnEnable() override;
  // Follows changes of the range made since the last SetValue.
  void OnLayout() override;
  void VisitReferences(ReferenceMap& map) override;

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnInitializePotentialDrag(const PointerEventData&) override {}

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screenPoint);

  float value_ = 0;
};

}  // namespace Velorin
