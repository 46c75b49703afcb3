/*
 * Works out one of three states from the pressed flag and from whether the widget can be used, and
 * tints the target graphic to match. Pointer events, enabling and Update all end in
 * ApplyTransition, which derives the state afresh. The sole state kept here is pressed_, cleared
 * on enabling and disabling.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"

namespace Velorin {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::IsInteractable(gameObject());
}

// Disabled wins over pressed while pressed_ stays set, so a widget held while `interactable` goes
// off and on again reads Pressed once more.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  pressed_ = false;
  ApplyTransition();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (transition == Transition::ColorTint && targetGraphic) targetGraphic->tintColor = Color::White();
}

// Interactable flags and canvas groups may change from anywhere; following them here keeps the
// tint right without every setter knowing about it.
void Selectable::Update() { ApplyTransition(); }

void Selectable::ApplyTransition() {
  if (transition != Transition::ColorTint || !targetGraphic) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  const float m = colors.colorMultiplier;
  targetGraphic->tintColor = {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::VisitReferences(ReferenceMap& map) { map(targetGraphic); }

void Selectable::OnPointerDown(const PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  pressed_ = true;
  ApplyTransition();
}

// A release is taken even when the widget cannot be used; otherwise pressed_ would stay set after
// `interactable` went off during a press.
void Selectable::OnPointerUp(const PointerEventData& data) {
  if (data.button != 0) return;
  pressed_ = false;
  ApplyTransition();
}

}  // namespace Velorin
