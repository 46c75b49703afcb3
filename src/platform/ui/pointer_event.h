#pragma once
// What the event system tells a component about a pointer, and the interfaces a component
// implements to hear it. A component takes part by deriving from the interfaces it needs, next
// to Component:
//   class Knob : public Component, public PointerClickHandler { ... };
// The event system looks for a handler from the object under the pointer up through its parents,
// and the nearest enabled component that implements the interface gets the call.
#include <string>

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace Velorin {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  int button = 0;                      // 0: the primary button or a finger
  Vector2 position;                    // screen pixels, origin bottom-left
  Vector2 delta;                       // movement since the previous event of this pointer
  Vector2 pressPosition;               // where the press began
  Vector2 scrollDelta;                 // wheel steps of a scroll event, y positive away from the user
  GameObject* pointerEnter = nullptr;  // the topmost object under the pointer, if any
  GameObject* pointerPress = nullptr;  // the object whose handler got the press, if any
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Goes to the component that got the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same handler, without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Unlike the handlers above, of which only the nearest one hears a pointer, this goes to every
// active, enabled component of the object that took the press (the pressed control's own object)
// when the press ends by a release, wherever the pointer is by then. A press that a drag takes
// over, or that is cancelled, is not released. A component beside a button uses it to react to
// the button's use without taking the press from it:
//   class Clicker : public Component, public PointerReleaseListener { ... };
class PointerReleaseListener {
 public:
  virtual ~PointerReleaseListener() = default;
  virtual void OnPointerReleased(const PointerEventData& data) = 0;
};

// Sent to the drag handler under a press, at once, so that it can stop moving on its own.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& data) = 0;
};

// Selection: a press selects the nearest selectable under it (or nothing), and the previous
// selection hears that it lost it.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Typed text and editing keys go to the selected object while it wants them.
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual bool wantsTextInput() const = 0;
  virtual void OnTextInput(const std::string& text) = 0;
  virtual void OnKey(Key key) = 0;
};

}  // namespace Velorin
