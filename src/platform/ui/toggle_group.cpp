/*
 * Holds the active toggles of a group and keeps them exclusive. When a member goes on, Toggle::Set
 * calls NotifyToggleOn, which calls Set on the other members that are on. Those calls come back
 * here only to read the state, because switchingAllOff_ or allowSwitchOff tells Set to let a
 * member go off.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace Velorin {

void ToggleGroup::Register(Toggle* toggle) {
  for (auto& t : toggles_)
    if (t.get() == toggle) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  // Handles whose toggle no longer exists are dropped in the same pass.
  std::erase_if(toggles_, [toggle](const Handle<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // A snapshot: listeners of the toggles going off may change the group.
  auto members = toggles_;
  for (auto& t : members) {
    if (!t || t.get() == toggle || !t->isOn()) continue;
    switchingAllOff_ = true;  // lets the member go off although it may be the only one on
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
    switchingAllOff_ = false;
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Handle<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_)
    if (t && t->isOn()) out.push_back(t.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (const auto& t : toggles_)
    if (t && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Raised for the loop so that Set accepts even the last member going off; the group's own
  // setting is put back afterwards.
  allowSwitchOff = true;
  auto members = toggles_;
  for (auto& t : members) {
    if (!t) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Handle<Toggle>& t) { return !t; });
  if (allowSwitchOff || AnyTogglesOn() || toggles_.empty()) return;
  // Dead handles were erased above, so the front one can be used. SetIsOn also tells the toggle's
  // listeners.
  toggles_.front()->SetIsOn(true);
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() { EnsureValidState(); }

}  // namespace Velorin
