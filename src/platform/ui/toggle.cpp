/*
 * Keeps a switch's state, its graphic and its group in step. Every change of state goes through
 * Set, where the group may overrule the request, then the graphic is updated and the toggle's own
 * listeners are told last. The toggle joins its group's list only while it is active.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/toggle_group.h"

namespace Velorin {

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_) group_->Unregister(this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = isActiveAndEnabled() ? group_.get() : nullptr;
  bool was = isOn_;
  // Written before the group is asked, so AnyTogglesOn no longer counts this toggle as on. If it
  // was the only one on, the group branch turns it back on, was equals isOn_ again and no event
  // fires.
  isOn_ = on;
  // Inside an active group, the last toggle that is on stays on unless the group allows
  // switching off; switching one on switches the others off.
  if (g && g->isActiveAndEnabled()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff && !g->switchingAllOff_)) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (was != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->tintColor.a = isOn_ ? 1 : 0;
}

void Toggle::OnPointerClick(const PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group_) {
    group_->Register(this);
    if (isOn_) group_->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (group_) group_->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::VisitReferences(ReferenceMap& map) {
  Selectable::VisitReferences(map);
  map(graphic);
  map(group_);
  onValueChanged.VisitReferences(map);
}

}  // namespace Velorin
