/*
 * Folds the pointer, scroll, text and key events of a frame into one shared InputState and answers
 * polls from it. BeginFrame has to run before the frame's Process calls, because it drops ended
 * touches and clears what lasts a single frame, while held touches and the primary pointer carry
 * over. Process then applies events in arrival order, and the getters read the result without
 * changing it. Nothing here locks, so all calls belong on one thread.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/statics.h"

namespace Velorin {
namespace {

struct InputState {
  std::vector<Touch> touches;
  std::vector<Key> keysDown;
  std::string typed;
  Vector2 mouse;
  Vector2 scroll;
  int primaryId = -1;  // the pointer that acts as mouse button 0, -1 when none is held
  bool buttonDown = false;
  bool buttonUp = false;
};

InputState& State() {
  static InputState state;
  return state;
}

// Registered once, before the first world can be torn down.
const bool kResetRegistered = [] {
  Statics::OnReset([] { Input::Reset(); });
  return true;
}();

// Skips finished touches, since one can share its id with a newer contact until the next
// BeginFrame. The result points into the vector, so a later push_back may invalidate it.
Touch* FindTouch(int fingerId) {
  for (auto& t : State().touches)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void EndTouch(const InputEvent& e, TouchPhase phase) {
  auto& s = State();
  if (Touch* t = FindTouch(e.pointerId)) {
    // A touch still in Began keeps a zero delta, having no earlier frame to measure from.
    if (t->phase != TouchPhase::Began) t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = phase;
  }
  if (e.pointerId == s.primaryId) {
    s.mouse = e.position;
    s.primaryId = -1;
    // A press and release within one frame leaves both buttonDown and buttonUp set, though
    // GetMouseButton already reads false.
    s.buttonUp = true;
  }
}

}  // namespace

std::string_view KeyName(Key key) {
  static constexpr std::string_view kNamed[] = {"",     "Escape", "Enter", "Backspace", "Delete",
                                                "Tab",  "Space",  "Left",  "Right",     "Up",
                                                "Down", "Home",   "End"};
  static_assert(std::size(kNamed) == static_cast<std::size_t>(Key::Digit0),
                "one name per key before the digits");
  static constexpr std::string_view kDigits = "0123456789";
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Key::C is 25: minus the 13 named entries gives 12, minus 10 digits gives 2, the letter C. This
  // needs the enum to keep named keys, digits and letters contiguous and in that order.
  auto i = static_cast<std::size_t>(key);
  if (i < std::size(kNamed)) return kNamed[i];
  i -= std::size(kNamed);
  if (i < kDigits.size()) return kDigits.substr(i, 1);
  i -= kDigits.size();
  if (i < kLetters.size()) return kLetters.substr(i, 1);
  return "";
}

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  for (int k = static_cast<int>(Key::Escape); k <= static_cast<int>(Key::Z); ++k)
    if (KeyName(static_cast<Key>(k)) == name) return static_cast<Key>(k);
  return Key::None;
}

int Input::touchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}

Vector2 Input::mousePosition() { return State().mouse; }
bool Input::GetMouseButton(int button) { return button == 0 && State().primaryId >= 0; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().buttonDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().buttonUp; }
Vector2 Input::mouseScrollDelta() { return State().scroll; }
const std::string& Input::inputString() { return State().typed; }

bool Input::GetKeyDown(Key key) {
  const auto& keys = State().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::BeginFrame() {
  (void)kResetRegistered;
  auto& s = State();
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Stationary is provisional: a PointerMove later in the frame can raise it to Moved.
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.keysDown.clear();
  s.typed.clear();
  s.scroll = {};
  s.buttonDown = false;
  s.buttonUp = false;
}

void Input::Process(const InputEvent& e) {
  auto& s = State();
  switch (e.type) {
    case InputType::PointerDown: {
      // A second down for a finger that is still held replaces it.
      if (Touch* old = FindTouch(e.pointerId)) old->phase = TouchPhase::Canceled;
      s.touches.push_back(Touch{e.pointerId, e.position, {}, TouchPhase::Began});
      // While a primary pointer is held, further fingers become touches but leave the mouse state
      // alone.
      if (s.primaryId < 0) {
        s.primaryId = e.pointerId;
        s.buttonDown = true;
        s.mouse = e.position;
      }
      break;
    }
    case InputType::PointerMove: {
      if (Touch* t = FindTouch(e.pointerId)) {
        // Deltas add up over a frame: from x 10, moves to 14 and 19 give 4 + 5 = 9. A move to the
        // same spot leaves the phase as it was.
        if (t->phase != TouchPhase::Began && !(e.position == t->position)) {
          t->deltaPosition += e.position - t->position;
          t->phase = TouchPhase::Moved;
        }
        t->position = e.position;
      }
      // The mouse moves the cursor without a button too.
      if (e.pointerId == s.primaryId || (e.pointerId == 0 && s.primaryId < 0)) s.mouse = e.position;
      break;
    }
    case InputType::PointerUp:
      EndTouch(e, TouchPhase::Ended);
      break;
    case InputType::PointerCancel:
      EndTouch(e, TouchPhase::Canceled);
      break;
    case InputType::Scroll:
      s.scroll += e.scroll;
      break;
    case InputType::Text:
      s.typed += e.text;
      break;
    case InputType::Key:
      s.keysDown.push_back(e.key);
      break;
  }
}

void Input::Reset() { State() = InputState{}; }

}  // namespace Velorin
