#pragma once
// A button: a click on it, while it can be used, invokes onClick. Listeners set with the scene
// stay through RemoveAllListeners and are copied by Instantiate; listeners added by code are
// neither (see UIEvent).
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace Velorin {

class Button : public Selectable, public PointerClickHandler {
 public:
  UIEvent<> onClick;

  // What a click does: invokes onClick when the button can be used.
  void Press();

  void OnPointerClick(const PointerEventData& data) override;
  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
