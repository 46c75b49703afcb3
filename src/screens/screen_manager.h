#pragma once
// Lists every screen and popup of the main scene, chooses the first screen at start-up and
// routes menu choices to screens.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/statics.h"
#include "screens/screen.h"

namespace Velorin {

class GameObject;

class ScreenManager : public Component {
 public:
  static inline StaticInstance<ScreenManager> Instance;

  std::vector<Screen*> screens;
  std::vector<GameObject*> PopupWindows;

  void Awake() override { Instance = this; }

  void VisitReferences(ReferenceMap& map) override {
    for (auto*& s : screens) map(s);
    for (auto*& p : PopupWindows) map(p);
  }
};

}  // namespace Velorin
