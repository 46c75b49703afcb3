#pragma once
// The player looking away from the game. A desktop window that is hidden or minimised only stops
// its frame loop; in the browser a hidden page (another tab, the phone's home screen, a locked
// phone) also raises Hidden first, so what runs against a clock pauses as its own pause button
// would, and the player comes back to a paused game rather than to a question whose time ran.
#include "platform/engine/event.h"

namespace Velorin {

struct PageVisibility {
  static inline StaticEvent<> Hidden;
  // The window frontend calls this when its window is hidden, before it stops stepping.
  static void WindowHidden();
};

}  // namespace Velorin
