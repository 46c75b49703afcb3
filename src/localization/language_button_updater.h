#pragma once
// Shows the current language's icon each time its object becomes visible.
#include "platform/engine/component.h"
#include "platform/ui/image.h"

namespace Velorin {

class LanguageButtonUpdater : public Component {
 public:
  Image* icon = nullptr;  // the image of its own object when not set

  void OnEnable() override;
  void VisitReferences(ReferenceMap& map) override { map(icon); }
};

}  // namespace Velorin
