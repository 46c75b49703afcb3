#pragma once
// Game time (scaled by timeScale) and real time, advanced once per frame by the world.

namespace Velorin {

class Time {
 public:
  static float time() { return time_; }
  static float deltaTime() { return deltaTime_; }
  static float unscaledTime() { return unscaledTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static long frameCount() { return frameCount_; }

  // Called by the world at the start of each frame with the real time that has passed.
  static void Advance(float realDelta);
  static void Reset();

 private:
  static inline float time_ = 0;
  static inline float deltaTime_ = 0;
  static inline float unscaledTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float timeScale_ = 1;
  static inline long frameCount_ = 0;
};

}  // namespace Velorin
