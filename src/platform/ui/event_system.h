#pragma once
// Routes the world's pointer, wheel, text and key events to the UI. When it awakes it becomes the
// world's input router (and keeps Input's per-frame view up to date); when it is destroyed it
// stops routing.
//
// Hits: the object under a screen point is the topmost one with an enabled raycast-target
// graphic that contains the point: of the objects drawn, the last drawn wins (later roots by
// canvas order, children over their parent, later siblings over earlier ones). Hidden objects,
// objects under a canvas group with alpha 0 or with blocksRaycasts off, and points outside an
// enclosing RectMask2D do not count. The colour's own alpha does not matter, so a transparent
// image still catches the pointer. Whatever is hit covers what is below it, also when it has no
// handler itself.
//
// A pointer, frame by frame as its events arrive:
//   down  the nearest selectable up from the hit becomes the selection (nothing: the selection is
//         cleared); the nearest PointerDownHandler up from the hit gets OnPointerDown; the nearest
//         PointerClickHandler is remembered for the click, and the nearest DragHandler for a drag
//         (it hears OnInitializePotentialDrag).
//   move  once the pointer is pixelDragThreshold pixels from where it went down, the drag handler
//         (if any) gets OnBeginDrag, the click is off, and unless the drag handler is the pressed
//         component itself it takes the press over: the press handler gets OnPointerUp and the
//         release will not be told. Every move then goes to OnDrag.
//   up    the press handler gets OnPointerUp, then every PointerReleaseListener of the pressed
//         object (the press handler's, or the click handler's when nothing took the press down)
//         gets OnPointerReleased, unless a drag took the press over; if the click is still on and the nearest
//         PointerClickHandler up from the release's hit is the one remembered, it gets
//         OnPointerClick; a drag gets OnEndDrag. A press that began on a button and ends
//         elsewhere does not click it.
//   cancel as up, without the click.
// Wheel scrolls go to the nearest ScrollHandler up from the hit; text and keys to the selection
// while it wants text input. Handlers are only called while their component is active and
// enabled; widgets check for themselves whether they can be used.
#include <map>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/input.h"
#include "platform/ui/pointer_event.h"

namespace Velorin {

class GameObject;

class EventSystem : public Component {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem&) = delete;  // one per world: Instantiate leaves it out

  static EventSystem* current();

  // Screen pixels a pressed pointer moves before a drag begins.
  float pixelDragThreshold = 10;

  // The smallest rectangle a finger should have to hit, in screen pixels each way: a control (an
  // object with a Selectable) drawn smaller takes the pointer within a rectangle of this size
  // around its centre. 0, where the frontend does not set it: exactly its own rectangle.
  static inline float minTargetPixels = 0;
  // The rectangle within which an object's graphic takes the pointer.
  static Rect TargetRect(const GameObject& object, Rect drawn);

  // The topmost object under a screen point, or none.
  GameObject* Hit(Vector2 screenPoint) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Tells the old selection it lost it and the new one it has it.
  void SetSelectedGameObject(GameObject* object);
  // True while the selection takes typed text: frontends show the on-screen keyboard or start
  // text input then.
  bool wantsTextInput() const;
  // True while this pointer is held down.
  bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

  // Hands one event to Input and to the UI; the world's router calls it.
  void Process(const InputEvent& event);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Pointer {
    PointerEventData data;
    Handle<Component> press;
    Handle<Component> click;
    Handle<Component> drag;
    // The object whose release listeners hear the end of the press; cleared by a drag that
    // takes the press over.
    Handle<GameObject> pressed;
  };

  void Down(const InputEvent& e);
  void Move(const InputEvent& e);
  void Up(const InputEvent& e, bool cancelled);
  void Scroll(const InputEvent& e);
  TextInputHandler* TextTarget() const;

  std::map<int, Pointer> pointers_;
  Handle<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace Velorin
