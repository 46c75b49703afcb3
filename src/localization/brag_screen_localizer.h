#pragma once
// Puts the two brag-card texts of the current language on their labels each time it shows.
#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace Velorin {

class BragScreenLocalizer : public Component {
 public:
  Text* tryBeatingMe = nullptr;
  Text* smartyPants = nullptr;

  void OnEnable() override;
  void VisitReferences(ReferenceMap& map) override {
    map(tryBeatingMe);
    map(smartyPants);
  }
};

}  // namespace Velorin
