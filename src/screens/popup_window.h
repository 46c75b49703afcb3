#pragma once
// The base of the popups that open over the screens. A popup fades in when it opens and is
// hidden at once when it closes; it is opened by the name of its object through the screen
// manager.
#include <string>

#include "platform/engine/component.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite.h"

namespace Velorin {

class PopupWindow : public Component {
 public:
  CanvasGroup* canvasGroup = nullptr;
  float fadeDuration = 0.25f;

  // Hands the popup the category it is about; the base keeps nothing.
  virtual void Init(const std::string& category, SpritePtr icon);
  virtual void Open();
  virtual void Close();

  void VisitReferences(ReferenceMap& map) override { map(canvasGroup); }
};

}  // namespace Velorin
