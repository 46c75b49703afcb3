#pragma once
// The screen as the game may look at it: its size in pixels and the pixels of the last finished
// frame. The brag card captures itself through it, and a panel made between screen changes
// fits itself to it. The frontend's renderer provides it; plain engine tests have none.
#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace Velorin {

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;

  // The screen of the running frontend, null when there is none.
  static ScreenCapture* Current() { return current_; }
  static void SetCurrent(ScreenCapture* capture) { current_ = capture; }

  virtual Size outputSize() const = 0;
  // The pixels of a screen rectangle of the last frame (clamped to the output), rows from the
  // top; null when the rectangle is empty or the screen cannot be read.
  virtual TexturePtr ReadPixels(Rect screenRect) = 0;

 private:
  static inline ScreenCapture* current_ = nullptr;
};

}  // namespace Velorin
