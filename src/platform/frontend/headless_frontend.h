#pragma once
// The world without a display: drawn by the software renderer into memory at a chosen size, with
// a fake clock that lets exactly 1/60 s pass per frame. Audio stays on the recording backend.
// Tests, the automation mode and screenshots on a build machine use it. Frames are recorded every
// step but drawn only when their pixels are read (a capture, a screenshot, the game reading the
// screen), since nobody looks at the others.
#include "platform/frontend/frontend.h"

namespace Velorin {

class HeadlessFrontend : public Frontend {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr float kFrameTime = 1.0f / kFramesPerSecond;

  explicit HeadlessFrontend(World& world, FrontendOptions options = {});
  ~HeadlessFrontend() override;

  bool Step() override;
  double clock() const override { return static_cast<double>(frames_) / kFramesPerSecond; }
  float frameTime() const override { return kFrameTime; }
  long frames() const { return frames_; }

  // A new screen size; the resize handler hears it before the next frame.
  void Resize(int width, int height);

 private:
  long frames_ = 0;
};

}  // namespace Velorin
