// The game's stack unwinds to the browser and comes back on its next task (asyncify).
#include <emscripten.h>

#include "platform/engine/browser_turn.h"

namespace Velorin {

void GiveBrowserATurn() { emscripten_sleep(0); }

}  // namespace Velorin
