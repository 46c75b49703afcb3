#pragma once
// What the frontends report: pointer and touch contacts, wheel scrolls, typed text and keys, in
// screen pixels with the origin at the bottom-left. The world queues these and hands them to the
// input router at the start of each frame.
#include <string>

#include "platform/engine/math.h"

namespace Velorin {

enum class InputType { PointerDown, PointerMove, PointerUp, PointerCancel, Scroll, Text, Key };

enum class Key { None, Back, Enter, Backspace, Delete, Left, Right, Home, End };

struct InputEvent {
  InputType type = InputType::PointerMove;
  int pointerId = 0;  // 0 for the mouse, the finger's id for touches
  Vector2 position;
  Vector2 scroll;     // wheel steps, y positive away from the user
  std::string text;   // committed UTF-8 text of a Text event
  Key key = Key::None;
};

}  // namespace Velorin
