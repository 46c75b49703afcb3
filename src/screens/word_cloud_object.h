#pragma once
// A word of the cloud behind the home screen: each time it shows it goes back to where it was
// designed and then, on its own random timing, drifts sideways, breathes in scale and trembles.
// When the screen around it changes size (a window resized, a phone turned) its designed place
// moves with the layout: the word goes there and starts moving again from it.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Velorin {

class WordCloudObject : public Component {
 public:
  static constexpr float kStartDelay = 0.2f;
  static constexpr float kDrift = 25;  // pixels to either side of the start
  static constexpr float kMinDuration = 4;
  static constexpr float kMaxDuration = 14;
  static constexpr float kShakeDuration = 90;

  float xStartPos = 0;           // the horizontal world position as designed
  float positiveOrNegative = 1;  // the drift's direction; once -1 it stays -1

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void StartMoving();
  Vector2 ParentSize() const;

  Vector2 designed_;    // the anchored position as designed
  Vector2 parentSize_;  // the size of the parent's rectangle when the place was taken
};

}  // namespace Velorin
