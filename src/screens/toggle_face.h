#pragma once
// Gives a toggle's face one colour while it is on and another while it is off, whoever changes
// it (a tap, or code that sets it without telling anyone), so an off switch never looks on.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Velorin {

class Image;
class Toggle;

class ToggleFace : public Component {
 public:
  Toggle* toggle = nullptr;
  Image* face = nullptr;
  Color onColor{};
  Color offColor{};

  void OnEnable() override { Follow(); }
  void Update() override { Follow(); }
  void VisitReferences(ReferenceMap& map) override;

 private:
  void Follow();
};

}  // namespace Velorin
