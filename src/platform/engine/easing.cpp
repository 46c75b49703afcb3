/*
 * Evaluates easing curves by looking the enum value up in a table of plain functions. The lookup
 * answers both ends of the range itself, so a curve reached through it sees only values strictly
 * between 0 and 1. Curves called directly get no such clamping.
 */
#include "platform/engine/easing.h"

#include <cmath>

namespace Velorin {
namespace {
constexpr float kPi = 3.14159265358979f;
// The overshoot of the back curves: about 10% past the end.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

using Curve = float (*)(float);

// Indexed by Ease; keep in the order of the enum.
constexpr Curve kCurves[] = {
    Easing::Linear,  Easing::InSine,    Easing::OutSine,   Easing::InOutSine,  Easing::InQuad,
    Easing::OutQuad, Easing::InOutQuad, Easing::InCubic,   Easing::OutCubic,   Easing::InOutCubic,
    Easing::InBack,  Easing::OutBack,   Easing::InOutBack, Easing::OutElastic, Easing::OutBounce,
};
// This catches a missing or extra entry, but not two entries in the wrong order.
static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == static_cast<int>(Ease::OutBounce) + 1);
}  // namespace

float Evaluate(Ease ease, float t) {
  auto index = static_cast<unsigned>(ease);
  // A negative enum value becomes a huge unsigned index, so this one test covers both directions;
  // such a value gets t back unclamped.
  if (index >= sizeof(kCurves) / sizeof(kCurves[0])) return t;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return kCurves[index](t);
}

namespace Easing {
float Linear(float t) { return t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}
float InOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  float u = 1 - t;
  return 1 - 4 * u * u * u;
}
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float OutBack(float t) {
  float u = t - 1;
  return 1 + u * u * ((kBack + 1) * u + kBack);
}
float InOutBack(float t) {
  float s = 2 * t;
  if (s < 1) return s * s * ((kBackInOut + 1) * s - kBackInOut) / 2;
  s -= 2;
  return (s * s * ((kBackInOut + 1) * s + kBackInOut) + 2) / 2;
}
float OutElastic(float t) {
  // The formula alone would miss the end slightly: at t = 1 it gives about 1.0005.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // Three decaying swings around the end, a period of 0.3 of the run.
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
float OutBounce(float t) {
  // n is d squared, so the first arc reaches exactly 1 at t = 1/d. The next arc starts 0.5/d
  // before its centre, where 0.25 + 0.75 is 1 again, and so the pieces join.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace Easing

}  // namespace Velorin
