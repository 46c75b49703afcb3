#pragma once
// Replaces several files as one change: either every file holds its new text, or every file is
// as it was and nothing else is left in its folder.
//
// Commit works in three steps. First each text goes to a fresh temporary file beside its target,
// which must be written whole, flushed to the disk and closed without an error; a full disk or a
// write error stops here, before any target is touched. Then every existing target gets a second
// name (a hard link, or a copy where links are not possible), so that it can be put back. Last
// the temporary files are renamed over their targets; when one rename fails (a folder in the
// place of a file), the targets already replaced get their old files back. Readers see each file
// old or new, never half of either.
//
// Temporary files are named ".NAME.tmp-" and 16 lower-case hexadecimal digits, beside the file
// NAME they stand for, and are locked while their run holds them. A run that was stopped halfway
// leaves them behind unlocked; the next commit into the same folder removes every such file, and
// only files of exactly that name whose lock nobody holds.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velorin {

class AtomicFileSet {
 public:
  // Adds a file to write; folders are not created, each target's folder must exist.
  void Add(std::filesystem::path target, std::string contents);

  // Writes every file added, all or nothing. Empty on success, otherwise a one-line reason; no
  // temporary file is left either way.
  std::string Commit();

  // Writes `contents` whole to an open file descriptor, flushes it to the disk and closes it;
  // empty on success, otherwise the system's reason. The descriptor is closed either way.
  static std::string WriteAndClose(int descriptor, std::string_view contents);

  // Whether `name` is one of our temporary file names.
  static bool IsTemporaryName(std::string_view name);

  // Removes the temporary files that a stopped run left in `folder`: files with a temporary
  // name whose lock nobody holds, nothing else, and nothing in the folders below. Returns how
  // many were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);

 private:
  struct Entry {
    std::filesystem::path target;
    std::string contents;
  };
  std::vector<Entry> entries_;
};

}  // namespace Velorin
