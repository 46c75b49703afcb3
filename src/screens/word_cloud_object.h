#pragma once
// A word of the cloud behind the home screen: each time it shows it goes back to where it was
// designed and then, on its own random timing, drifts sideways, breathes in scale and trembles.
#include "platform/engine/component.h"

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

 private:
  void StartMoving();
};

}  // namespace Velorin
