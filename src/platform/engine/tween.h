#pragma once
// The tweening facility. The world advances every tween once per frame after the sequences.
namespace Velorin {

class Tweens {
 public:
  // Advances every running tween by game time `delta` or, for real-time tweens, `unscaledDelta`.
  static void Advance(float delta, float unscaledDelta);
  // Drops every tween without completing it (world tear-down).
  static void KillAll();
};

}  // namespace Velorin
