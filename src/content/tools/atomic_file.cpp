/*
 * Copies the contents into a one-entry AtomicFileSet, whose Commit does the staging, renaming and
 * cleanup.
 */
#include "content/tools/atomic_file.h"

#include "content/tools/atomic_file_set.h"

namespace Velorin {

std::string AtomicFile::Write(const std::filesystem::path& target, std::string_view contents) {
  AtomicFileSet set;
  set.Add(target, std::string(contents));
  return set.Commit();
}

}  // namespace Velorin
