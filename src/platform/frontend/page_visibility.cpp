#include "platform/frontend/page_visibility.h"

namespace Velorin {

// A desktop window out of sight only stops its frame loop.
void PageVisibility::WindowHidden() {}

}  // namespace Velorin
