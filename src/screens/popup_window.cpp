#include "screens/popup_window.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

namespace Velorin {

void PopupWindow::Init(const std::string&, SpritePtr) {}

void PopupWindow::Open() {
  // Taken from the object every time, so a popup copied from another fades its own group.
  canvasGroup = GetComponent<CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
  Tweens::Kill(canvasGroup);
  canvasGroup->alpha = 0;
  gameObject()->SetActive(true);
  Tweens::Fade(canvasGroup, 1, fadeDuration);
}

void PopupWindow::Close() { gameObject()->SetActive(false); }

}  // namespace Velorin
