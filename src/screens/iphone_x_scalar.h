#pragma once
// Layout for tall phones (width over height at most 0.55, such as 1125×2436): the canvas follows
// the screen's width alone and the safe area keeps clear of the notch and the home indicator.
// Where the device names its safe-area insets (the browser), they are the offsets. Decided once,
// when it starts; turning the screen later changes nothing.
#include "platform/engine/component.h"

namespace Velorin {

class CanvasScaler;
class RectTransform;

class IPhoneXScalar : public Component {
 public:
  static constexpr float kTallRatio = 0.55f;

  CanvasScaler* scaler = nullptr;
  RectTransform* safeArea = nullptr;  // holds the screen's content
  float topOffset = 0;                // canvas units kept free at the top
  float bottomOffset = 0;             // and at the bottom
  float ratio = 1;                    // screen width over height

  void Start() override;
  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
