#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/popup_window.h"
#include "screens/screen_manager.h"

namespace Velorin {

// So far only the dim of the category popup: a tap on it closes the popup.
PopupWindow* BuildStartQuizPopupLayout(GameObject* canvas) {
  GameObject* popup = Build::Group(canvas, "Popup - StartQuiz");
  popup->AddComponent<CanvasGroup>();
  auto* window = popup->AddComponent<PopupWindow>();
  Button* dim = Build::Button(popup, "Dim", {.style = {theme.dimmer, theme.colors.dim}});
  dim->onClick.AddPersistentListener([] {
    if (ScreenManager::Instance) ScreenManager::Instance->ClosePopupWindow("Popup - StartQuiz");
  });
  popup->SetActive(false);
  return window;
}

}  // namespace Velorin
