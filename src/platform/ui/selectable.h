#pragma once
// The base of the widgets the player operates (buttons, toggles, sliders, input fields): whether
// it can be used now, its pressed state, and the colour tint of its target graphic for each state.
// A widget can be used when it is active and enabled, `interactable` is on, and every canvas group
// above it lets it be.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace Velorin {

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic the tint goes to; the object's own graphic when not set.
  Handle<Graphic> targetGraphic;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  SelectionState currentState() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitReferences(ReferenceMap& map) override;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnSelect() override {}
  void OnDeselect() override {}

 protected:
  // Writes the tint of the current state to the target graphic.
  void ApplyTransition();

 private:
  bool pressed_ = false;
};

}  // namespace Velorin
