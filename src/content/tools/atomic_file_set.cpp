#include "content/tools/atomic_file_set.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

namespace Velorin {
namespace fs = std::filesystem;
namespace {

constexpr int kNameAttempts = 16;
constexpr std::string_view kMarker = ".tmp-";
constexpr std::size_t kSuffixDigits = 16;
// One write call at most this long, so that a huge text never meets a platform's size limit.
constexpr std::size_t kWriteChunk = std::size_t{1} << 30;

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  char buffer[kSuffixDigits + 1];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(generator()));
  return buffer;
}

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

fs::path TemporaryBeside(const fs::path& target) {
  return FolderOf(target) / ("." + target.filename().string() + std::string(kMarker) + RandomSuffix());
}

// Takes the lock that tells a cleaner this file is in use; a fresh file is locked by nobody else.
void Lock(int descriptor) {
  if (descriptor >= 0) ::flock(descriptor, LOCK_EX | LOCK_NB);
}

// One file of the set on its way: its new text in a temporary file, and the old file under a
// second name while the targets are replaced.
struct Staged {
  fs::path target;
  fs::path temporary;
  fs::path backup;
  int temporaryLock = -1;
  int backupLock = -1;
};

// Removes what a commit leaves besides its targets, whichever way it ends.
class StagedFiles {
 public:
  explicit StagedFiles(std::size_t count) : files_(count) {}
  ~StagedFiles() {
    std::error_code ec;
    for (Staged& file : files_) {
      if (!file.temporary.empty()) fs::remove(file.temporary, ec);
      if (!file.backup.empty()) fs::remove(file.backup, ec);
      if (file.temporaryLock >= 0) ::close(file.temporaryLock);
      if (file.backupLock >= 0) ::close(file.backupLock);
    }
  }
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  Staged& operator[](std::size_t i) { return files_[i]; }

 private:
  std::vector<Staged> files_;
};

// Creates a temporary file beside `target` that did not exist before (so a planted file or link
// is never written through), locked; its descriptor, or -1 with errno set.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
  int descriptor = -1;
  for (int attempt = 0; attempt < kNameAttempts && descriptor < 0; ++attempt) {
    temporary = TemporaryBeside(target);
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    temporary.clear();
    return -1;
  }
  Lock(descriptor);
  return descriptor;
}

// Gives the existing target a second name, so that it can be put back; empty on success.
std::string KeepOldFile(Staged& file) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file.target, ec);
  // A missing target has nothing to keep; a folder cannot be replaced, which the rename reports.
  if (ec || !fs::exists(status) || fs::is_directory(status)) return {};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path backup = TemporaryBeside(file.target);
    fs::create_hard_link(file.target, backup, ec);
    if (!ec) {
      file.backup = backup;
      file.backupLock = ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      Lock(file.backupLock);
      return {};
    }
    if (ec != std::errc::file_exists) break;
  }
  // Where the file system has no hard links, a copy keeps the old bytes instead.
  fs::path copy;
  const int descriptor = CreateTemporary(file.target, copy);
  if (descriptor < 0) {
    const int error = errno;
    return "cannot keep the old " + file.target.string() + ": " + std::strerror(error);
  }
  file.backup = copy;
  file.backupLock = descriptor;
  fs::copy_file(file.target, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return "cannot keep the old " + file.target.string() + ": " + ec.message();
  return {};
}

// Syncs a folder, so that the renames in it are on the disk too; some file systems cannot.
void SyncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

void AtomicFileSet::Add(fs::path target, std::string contents) {
  entries_.push_back({std::move(target), std::move(contents)});
}

std::string AtomicFileSet::WriteAndClose(int descriptor, std::string_view contents) {
  const char* next = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, next, std::min(left, kWriteChunk));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : ENOSPC;
      ::close(descriptor);
      return std::strerror(error);
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  // A device or pipe that cannot be synced says EINVAL; whatever it took is all it will get.
  if (::fsync(descriptor) != 0 && errno != EINVAL) {
    const int error = errno;
    ::close(descriptor);
    return std::strerror(error);
  }
  // Linux frees the descriptor even when close is interrupted, so that is no failure.
  if (::close(descriptor) != 0 && errno != EINTR) return std::strerror(errno);
  return {};
}

bool AtomicFileSet::IsTemporaryName(std::string_view name) {
  // "." + a name of at least one character + ".tmp-" + the digits.
  if (name.size() < 2 + kMarker.size() + kSuffixDigits || name.front() != '.') return false;
  const std::string_view digits = name.substr(name.size() - kSuffixDigits);
  if (!std::all_of(digits.begin(), digits.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
    return false;
  return name.substr(name.size() - kSuffixDigits - kMarker.size(), kMarker.size()) == kMarker;
}

int AtomicFileSet::RemoveStaleTemporaries(const fs::path& folder) {
  std::vector<fs::path> candidates;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::error_code statusError;
    if (IsTemporaryName(entry.path().filename().string()) && entry.is_regular_file(statusError) &&
        !entry.is_symlink(statusError))
      candidates.push_back(entry.path());
  }
  int removed = 0;
  for (const fs::path& candidate : candidates) {
    const int descriptor = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) continue;
    // A run that still holds its file holds the lock; a stopped run held it no longer.
    struct stat info {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &info) == 0 &&
        S_ISREG(info.st_mode) && ::unlink(candidate.c_str()) == 0)
      ++removed;
    ::close(descriptor);
  }
  return removed;
}

std::string AtomicFileSet::Commit() {
  std::set<fs::path> folders;
  std::error_code ec;
  for (const Entry& entry : entries_) {
    const fs::path folder = FolderOf(entry.target);
    if (!fs::is_directory(folder, ec)) return "folder does not exist: " + folder.string();
    folders.insert(folder);
  }
  for (const fs::path& folder : folders) RemoveStaleTemporaries(folder);

  StagedFiles staged(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Staged& file = staged[i];
    file.target = entries_[i].target;
    file.temporaryLock = CreateTemporary(file.target, file.temporary);
    if (file.temporaryLock < 0) {
      const int error = errno;
      return "cannot create a temporary file in " + FolderOf(file.target).string() + ": " +
             std::strerror(error);
    }
    // The lock stays with the first descriptor, which outlives the written one.
    const int writer = ::dup(file.temporaryLock);
    if (writer < 0) {
      const int error = errno;
      return "cannot write " + file.temporary.string() + ": " + std::strerror(error);
    }
    if (std::string error = WriteAndClose(writer, entries_[i].contents); !error.empty())
      return "cannot write " + file.temporary.string() + ": " + error;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (std::string error = KeepOldFile(staged[i]); !error.empty()) return error;

  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Staged& file = staged[i];
    fs::rename(file.temporary, file.target, ec);
    if (!ec) {
      file.temporary.clear();
      continue;
    }
    std::string error = "cannot replace " + file.target.string() + ": " + ec.message();
    // Puts back, newest first, what this commit has replaced already.
    for (std::size_t j = i; j-- > 0;) {
      Staged& done = staged[j];
      std::error_code undo;
      if (done.backup.empty()) {
        fs::remove(done.target, undo);
      } else {
        fs::rename(done.backup, done.target, undo);
        if (!undo) done.backup.clear();
      }
      if (undo) error += "; could not put back " + done.target.string() + ": " + undo.message();
    }
    return error;
  }
  for (const fs::path& folder : folders) SyncFolder(folder);
  return {};
}

}  // namespace Velorin
