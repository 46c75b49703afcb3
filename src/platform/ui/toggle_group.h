#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff off, also at least one once any of its
// active toggles exists. Toggles join through Toggle::SetGroup and take part while active.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace Velorin {

class Toggle;

class ToggleGroup : public Component {
 public:
  ToggleGroup() = default;
  // A copy starts without members: copied toggles join it as they become active.
  ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff(other.allowSwitchOff) {}

  bool allowSwitchOff = false;

  // `toggle` is on: every other member goes off (telling its listeners when `sendCallback`).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  // Allowed even when the group does not allow switching off.
  void SetAllTogglesOff(bool sendCallback = true);
  // Switches the first member on when none is on and the group does not allow that.
  void EnsureValidState();

  void Start() override;
  void OnEnable() override;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);

  std::vector<Handle<Toggle>> toggles_;
  bool switchingAllOff_ = false;
};

}  // namespace Velorin
