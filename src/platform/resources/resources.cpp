#include "platform/resources/resources.h"

#include "platform/engine/statics.h"

namespace Velorin {

ResourceLoader& Resources::Current() {
  static ResourceLoader loader(ResourceLoader::DefaultRoot());
  // Cached resources belong to the world that loaded them; the folder outlives it.
  static const bool registered = [] {
    Statics::OnReset([] { loader.Clear(); });
    return true;
  }();
  (void)registered;
  return loader;
}

}  // namespace Velorin
