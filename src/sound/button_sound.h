#pragma once
// Plays an effect when a press that began on its control is released, wherever the pointer is
// by then; a press that a scroll view's drag takes over makes no sound. It sits beside the
// control's own button and leaves the button's click alone.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/pointer_event.h"

namespace Velorin {

class ButtonSound : public Component, public PointerReleaseListener {
 public:
  // The clip name to play.
  std::string buttonSound = "swipe";

  void OnPointerReleased(const PointerEventData& data) override;
};

// Marks a control that plays a sound of its own when it is used (the menu's entries, the answer
// buttons, share), so the scene gives it no ButtonSound and the player hears one sound, not two.
class PlaysOwnSound : public Component {};

}  // namespace Velorin
