#pragma once
// An on/off switch. A click flips it; onValueChanged hears every change of isOn made by a click or
// by SetIsOn. In a toggle group, switching one on switches the others off, and unless the group
// allows it, the one that is on cannot be switched off by itself.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Velorin {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  // The checkmark: shown while on, hidden (tinted to transparent) while off.
  Handle<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  // Moves the toggle into a group (none: out of any).
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitReferences(ReferenceMap& map) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  Handle<ToggleGroup> group_;
};

}  // namespace Velorin
