#pragma once
// Makes a resource file's bytes present before they are read. On the desktop every file is on
// disk already. The web build leaves some large files (pictures, previews, the Chinese font) out
// of the first download: the page fetches such a file the first time it is read, while the game
// waits, and shows a progress indicator when that takes more than a moment.
#include <filesystem>

namespace Velorin {

class ResourceFetch {
 public:
  // True when the file's bytes are there to read (fetched now if need be); false when a fetch
  // was needed and failed, so the read fails like that of a missing file. A later call tries
  // again.
  static bool Ensure(const std::filesystem::path& file);
};

}  // namespace Velorin
