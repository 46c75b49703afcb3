/*
 * Every path gets true here, even one that does not exist; the open that follows reports a missing
 * file.
 */
#include "platform/resources/resource_fetch.h"

namespace Velorin {

bool ResourceFetch::Ensure(const std::filesystem::path&) { return true; }

}  // namespace Velorin
