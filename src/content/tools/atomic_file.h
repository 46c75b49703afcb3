#pragma once
// Replaces a file in one step: the text goes to a fresh temporary file beside the target, which
// is then renamed over it. Readers see the old file or the new one, never half of either, and a
// failed write leaves the old file as it was. A set of one file (see atomic_file_set.h), so it
// also clears what an earlier, stopped run left in the folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace Velorin {

class AtomicFile {
 public:
  // Empty on success, otherwise a one-line reason; the temporary file is gone either way.
  static std::string Write(const std::filesystem::path& target, std::string_view contents);
};

}  // namespace Velorin
