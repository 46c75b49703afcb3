#pragma once
// Keeps a frame at the proportions of the picture it shows, every frame; a frame without a
// picture stays square.
#include "platform/engine/component.h"

namespace Velorin {

class AspectRatioFitter;
class Image;

class AspectRatioMaintainer : public Component {
 public:
  AspectRatioFitter* fitter = nullptr;  // the object's own fitter when not set
  Image* image = nullptr;

  void Update() override;
  void VisitReferences(ReferenceMap& map) override {
    map(fitter);
    map(image);
  }
};

}  // namespace Velorin
