#pragma once
// Easing curves: each remaps linear progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.
// The back and elastic curves overshoot past 1 on the way, so whatever applies them must accept
// values outside [0, 1].
namespace Velorin {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

// The curve for `ease` at t; t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

namespace Easing {
float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float OutElastic(float t);
float OutBounce(float t);
}  // namespace Easing

}  // namespace Velorin
