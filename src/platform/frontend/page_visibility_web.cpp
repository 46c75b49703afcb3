// In the browser the window is hidden when the page is (SDL hears the page's visibilitychange).
#include "platform/engine/log.h"
#include "platform/frontend/page_visibility.h"

namespace Velorin {

void PageVisibility::WindowHidden() {
  Log::Info("The page is hidden: the game pauses");
  Hidden.Raise();
}

}  // namespace Velorin
