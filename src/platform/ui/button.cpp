/*
 * A click with pointer button 0 takes the same path as a direct Press, so both respect
 * IsInteractable.
 */
#include "platform/ui/button.h"

namespace Velorin {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& data) {
  if (data.button != 0) return;
  Press();
}

void Button::VisitReferences(ReferenceMap& map) {
  Selectable::VisitReferences(map);
  onClick.VisitReferences(map);
}

}  // namespace Velorin
