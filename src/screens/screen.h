#pragma once
// The base of every full-screen view. One screen is current at a time; opening another fades
// the current one out while the new one fades in. Screens are found by name, ignoring case.
#include <any>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/statics.h"

namespace Velorin {

class CanvasGroup;

// The arguments a screen is opened with; each screen reads only what it knows.
using ScreenArgs = std::vector<std::any>;

class Screen : public Component {
 public:
  static inline StaticValue<Screen*> current{nullptr};

  std::string screenName;
  CanvasGroup* canvasGroup = nullptr;  // taken from the screen's own object when not set
  float screenFadeDuration = 0.25f;

  // The first screen of the screen manager whose name matches, ignoring letter case.
  static Screen* Find(const std::string& name);

  virtual void Open(const ScreenArgs& args = {});
  virtual void Close();
  virtual void CloseImmediate();
  // The back key on this screen: true when the screen used it (closing a panel of its own).
  virtual bool HandleBack() { return false; }

  void VisitReferences(ReferenceMap& map) override;
  // A destroyed screen is current no more (a scene loaded again would otherwise open through it).
  void OnDestroy() override;

 protected:
  CanvasGroup* Group();
};

}  // namespace Velorin
