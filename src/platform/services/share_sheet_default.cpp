/*
 * Makes the desktop sheet the default, with no data folder set.
 */
#include "platform/services/share_sheet.h"

namespace Velorin {

std::unique_ptr<ShareSheet> DefaultShareSheet() { return std::make_unique<DesktopShareSheet>(); }

}  // namespace Velorin
