/*
 * Returns at once, so shared callers need no platform check.
 */
#include "platform/engine/browser_turn.h"

namespace Velorin {

void GiveBrowserATurn() {}

}  // namespace Velorin
