#pragma once
// What the frontends report: pointer and touch contacts, wheel scrolls, typed text and keys, in
// screen pixels with the origin at the bottom-left. The world queues these and hands them to the
// input router at the start of each frame.
//
// `Input` is the per-frame view of the same events, for code that polls (swipe detection, the
// back key). The UI event system keeps it up to date: it calls Input::BeginFrame from the world's
// input frame hook, then Input::Process for every event of the frame before routing it, so that
// every Update of a frame sees the same touches. Frame by frame:
//   - A contact reported down is a touch with phase Began in that frame (even if it also moved);
//     a touch that moves is Moved, one that did not move since the previous frame is Stationary.
//   - A touch that is lifted (or cancelled) is reported with phase Ended (Canceled) in the frame it
//     ended and is gone in the next one.
//   - The mouse counts as a touch (finger 0) while its button is held, so swipes work with a mouse.
//   - Mouse button 0 is the primary pointer: the mouse, or the first finger that touched an empty
//     screen. GetMouseButtonDown/Up are true in the frame the primary pointer went down/up.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace Velorin {

enum class InputType { PointerDown, PointerMove, PointerUp, PointerCancel, Scroll, Text, Key };

// Escape is also the back key: the phone's back button arrives as Escape.
enum class Key {
  None,
  Escape,
  Enter,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

// The name a script writes for a key: "0" to "9", "A" to "Z", "Space", "Enter", "Escape",
// "Backspace", "Delete", "Tab", "Left", "Right", "Up", "Down", "Home", "End"; "" for None.
std::string_view KeyName(Key key);
// The key with that exact name (case matters), or Key::None.
Key KeyFromName(std::string_view name);

struct InputEvent {
  InputType type = InputType::PointerMove;
  int pointerId = 0;  // 0 for the mouse, the finger's id for touches
  Vector2 position;
  Vector2 scroll;    // wheel steps, y positive away from the user
  std::string text;  // committed UTF-8 text of a Text event
  Key key = Key::None;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Touches in the order they began.
  static int touchCount();
  // The touch at `index` in [0, touchCount()); a default touch outside that range.
  static Touch GetTouch(int index);

  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel steps of this frame.
  static Vector2 mouseScrollDelta();
  // True in the frame a key event arrived.
  static bool GetKeyDown(Key key);
  // The text typed in this frame.
  static const std::string& inputString();

  // Ages the previous frame: ended touches go, the others become Stationary, and the per-frame
  // flags clear.
  static void BeginFrame();
  static void Process(const InputEvent& event);
  // Forgets every contact; the world's tear-down does this too.
  static void Reset();
};

}  // namespace Velorin
