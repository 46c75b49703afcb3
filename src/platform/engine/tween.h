#pragma once
// The tweening facility. A tween separates time from motion: each frame it turns the time that
// has passed into progress t in [0, 1], loops and yoyo remap t, the easing curve remaps it again,
// and the tween writes the value for that t. The world advances every tween once per frame after
// the sequences and before layout.
//
// Timing rules, frame by frame:
//   - A tween advances by the frame's game time (scaled by the time scale) or, after
//     SetUpdate(true), by real time. Delayed calls run on real time unless told otherwise.
//   - The delay runs first; time left over in the frame the delay ends counts towards the run.
//     The start value is read from the target in that frame, just before the first write.
//   - A tween started during Advance (from a callback) advances from the next frame on; one
//     started elsewhere in the frame advances in that frame's tween step.
//   - In the frame a tween reaches its end it writes the end value, runs OnUpdate, then
//     OnComplete. A tween of zero duration completes at its first advance after the delay,
//     whatever its loops.
//   - Loops count plays: 1 (the default, also 0) plays once, 2 twice, -1 forever (never
//     completes). Yoyo plays every second loop backwards, so an even count ends at the start.
//   - A tween bound to a target object is dropped silently, without writing, once the target's
//     handle reads gone. Tweens run whether or not the target is active.
//   - Callbacks may start or kill tweens, their own included. Killed tweens are removed after
//     the walk.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/easing.h"
#include "platform/engine/math.h"

namespace Velorin {

class Object;
class RectTransform;
class Tween;

enum class LoopType { Restart, Yoyo };

// A shared reference to a tween. It stays safe to use after the tween has finished or was
// killed; then the setters do nothing and IsActive reads false. An empty reference behaves the
// same. The setters return the reference so calls chain.
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

  TweenRef SetDelay(float seconds) const;
  TweenRef SetLoops(int count, LoopType type = LoopType::Restart) const;
  TweenRef SetEase(Ease ease) const;
  TweenRef SetId(std::string id) const;
  TweenRef SetId(int id) const { return SetId(std::to_string(id)); }
  // True: runs on real time, unaffected by the time scale.
  TweenRef SetUpdate(bool realTime) const;
  // Runs after every write of the value.
  TweenRef OnUpdate(std::function<void()> callback) const;
  // Runs once, after the end value has been written.
  TweenRef OnComplete(std::function<void()> callback) const;

  // Stops the tween. With `complete`, first writes the end value and runs OnComplete (unless its
  // target is gone).
  void Kill(bool complete = false) const;
  // Neither finished nor killed.
  bool IsActive() const;
  // Active and past its delay.
  bool IsPlaying() const;
  // Seconds played since the delay ended, over every loop.
  float Elapsed() const;
  // Seconds of one play.
  float Duration() const;
  const std::string& id() const;

  bool operator==(const TweenRef& other) const { return tween_ == other.tween_; }

 private:
  std::shared_ptr<Tween> tween_;
};

// Free functions, so other modules (the UI's fades and colour tweens) can add their own.
namespace Tweens {

// A value read through `getter` when the tween starts and moved to `endValue` through
// `setter`. With a target, the tween belongs to it: it stops when the target is destroyed, and
// Kill(target) and IsTweening(target) find it.
TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration,
            Object* target = nullptr);
TweenRef To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
            float duration, Object* target = nullptr);
TweenRef To(std::function<Velorin::Color()> getter, std::function<void(Velorin::Color)> setter,
            Velorin::Color endValue, float duration, Object* target = nullptr);
// A value from `from` to `to` handed to `onUpdate` at every step.
TweenRef Float(float from, float to, float duration, std::function<void(float)> onUpdate);

// Tweens of a rectangle, bound to it. Each logs an error and returns an empty reference
// without `rt`.
TweenRef Scale(RectTransform* rt, Vector2 endScale, float duration);
TweenRef Scale(RectTransform* rt, float endScale, float duration);
TweenRef Size(RectTransform* rt, Vector2 endSizeDelta, float duration);
TweenRef Move(RectTransform* rt, Vector2 endAnchoredPosition, float duration);
// Kicks the scale by `punch` and springs back to where it was. `vibrato` is the number of
// swings per second after the first kick (0: out and back once); `elasticity` in [0, 1] is how
// far each swing goes past the start, as a share of the kick. The punch adds to the scale that
// other tweens or code set meanwhile.
TweenRef PunchScale(RectTransform* rt, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1);
// Shakes the anchored position around where it was and ends there. `strength` is the largest
// offset on each axis, `vibrato` the number of shakes per second, `randomness` in degrees
// (0..180) how far each shake's direction may stray from straight back; with `fadeOut` the
// shakes shrink to nothing over the run. The shake adds to the position that other tweens or
// code set meanwhile.
TweenRef Shake(RectTransform* rt, float duration, float strength, int vibrato = 10, float randomness = 90,
               bool fadeOut = true);
TweenRef Shake(RectTransform* rt, float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
               bool fadeOut = true);

// Runs `callback` once `seconds` have passed, in real time by default. OnComplete on the
// returned reference replaces the callback.
TweenRef DelayedCall(float seconds, std::function<void()> callback, bool realTime = true);

// Kills every tween bound to `target`; returns how many.
int Kill(const Object* target, bool complete = false);
// Kills every tween with this id; returns how many.
int KillById(const std::string& id, bool complete = false);
inline int KillById(int id, bool complete = false) { return KillById(std::to_string(id), complete); }
// Whether an active tween (delayed ones included) is bound to `target`.
bool IsTweening(const Object* target);
// The number of active tweens.
int ActiveCount();

// Advances every running tween by game time `delta` or, for real-time tweens, `unscaledDelta`.
void Advance(float delta, float unscaledDelta);
// Drops every tween without completing it (world tear-down).
void KillAll();

}  // namespace Tweens

}  // namespace Velorin
