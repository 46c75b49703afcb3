#pragma once
// Mirrors its object while a right-to-left language is current: the label's text aligns to the
// other side, (when asked) the object's horizontal placement flips, so a control designed at the
// leading edge stays there, an image with a mirrored sprite (an arrow) shows that one, and a
// horizontal bar grows from the other side. The design is what the object holds when it wakes;
// each language change applies it, mirrored or not, again.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace Velorin {

class RightToLeftMirror : public Component {
 public:
  bool mirrorPlacement = false;  // also flip the anchors, pivot and horizontal position
  SpritePtr mirroredSprite;      // the image's sprite while mirrored, when set

  void Awake() override;
  void Start() override;
  void Apply();

 private:
  bool designed_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  SpritePtr sprite_;
  Slider::Direction direction_ = Slider::Direction::LeftToRight;
  Vector2 anchorMin_, anchorMax_, pivot_, position_;
};

}  // namespace Velorin
