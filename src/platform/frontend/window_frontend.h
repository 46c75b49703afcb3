#pragma once
// The world in a window: a resizable portrait window (high-DPI aware; world coordinates are the
// drawable's pixels), drawn by an accelerated, vsynced renderer, stepped with the real time
// between frames, with sound through SDL's audio (see SdlMixerBackend).
//
// Input, as the world receives it (pixels, origin bottom-left):
//   - the left mouse button and the mouse's motion are pointer 0;
//   - fingers are pointers 1, 2, ... (the lowest free id when a finger lands), and the mouse
//     events SDL makes up from touches are ignored;
//   - the wheel is a Scroll at the mouse's position;
//   - Escape and the phone's back key are Key::Escape (the back key); the digits (also on the
//     keypad), the letters, Space, Tab, Return, Backspace, Delete, the four arrows, Home and End
//     are their keys, whether or not an input field has the focus; other keys are dropped.
//     Committed text (SDL_TEXTINPUT) is a Text event besides. SDL's text input
//     runs only while the event system's selection wants text, so an on-screen keyboard shows
//     exactly then. Text still being composed in an input method is left to the method's own
//     window.
// While the window is hidden or minimised the world does not step: the frontend sleeps in
// SDL_WaitEventTimeout until it is shown again, and the time spent away does not count as one
// long frame.
#include <map>
#include <memory>

#include "platform/frontend/frontend.h"
#include "platform/render/renderer.h"

struct SDL_Window;
union SDL_Event;

namespace Velorin {

class WindowFrontend : public Frontend {
 public:
  // The longest frame the world is told about, so a stall does not become a jump.
  static constexpr float kMaxFrameTime = 0.25f;
  // The shortest frame: 60 frames a second at most.
  static constexpr double kFrameBudget = 1.0 / 60;
  // A still screen (the last frame drew nothing new, nothing moves and nothing is due) sleeps
  // until an event, posted work or the next timed wait, and at most this long, so what a
  // component polls in its Update (the day, a state it reads) is still seen soon.
  static constexpr double kLongestSleep = 0.5;
  // A screen whose picture stays the same this many frames while tweens run sleeps this long.
  static constexpr int kStillFrames = 30;
  static constexpr double kBusySleep = 0.1;

  // Null, with the error logged, when no window can be opened (no display). A size larger than
  // the display's usable area opens smaller, with the same shape (FitWithin), and says so.
  static std::unique_ptr<WindowFrontend> Create(World& world, FrontendOptions options = {});
  // The largest size of the shape of `wanted` that fits within `area` (the whole of `wanted` when
  // it fits); an empty area changes nothing.
  static Size FitWithin(Size wanted, Size area);
  ~WindowFrontend() override;

  bool Step() override;
  double clock() const override;
  float frameTime() const override { return lastDelta_; }

 private:
  struct Window;
  WindowFrontend(World& world, FrontendOptions options, std::unique_ptr<Window> window);
  void Handle(const SDL_Event& e);
  Vector2 FromWindow(float x, float y) const;
  int FingerPointer(long long fingerId, bool landing);
  void UpdateTextInput();

  std::unique_ptr<Window> window_;
  int sleepMs_ = 0;      // how long the next Step may sleep first
  int stillFrames_ = 0;  // frames in a row that drew nothing new
  std::map<long long, int> fingers_;
  bool paused_ = false;
  unsigned long long start_ = 0, last_ = 0;
  float lastDelta_ = 1.0f / 60;
};

}  // namespace Velorin
