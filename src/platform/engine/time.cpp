/*
 * Advances the real and the scaled clock together, once per call.
 */
#include "platform/engine/time.h"

namespace Velorin {

void Time::Advance(float realDelta) {
  if (realDelta < 0) realDelta = 0;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // At timeScale 0.5, a 0.1 s frame adds 0.05 s of game time.
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Reset() {
  time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
}

}  // namespace Velorin
