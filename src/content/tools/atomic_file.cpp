#include "content/tools/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace Velorin {
namespace fs = std::filesystem;
namespace {

constexpr int kNameAttempts = 16;

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(generator()));
  return buffer;
}

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};

}  // namespace

std::string AtomicFile::Write(const fs::path& target, std::string_view contents) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "folder does not exist: " + folder.string();

  // "x" opens only a file that did not exist, so a planted file or link is never written through.
  fs::path temporary;
  std::FILE* raw = nullptr;
  for (int attempt = 0; attempt < kNameAttempts && !raw; ++attempt) {
    temporary = folder / ("." + target.filename().string() + ".tmp-" + RandomSuffix());
    raw = std::fopen(temporary.c_str(), "wbx");
    if (!raw && errno != EEXIST) break;
  }
  if (!raw) return "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);

  std::unique_ptr<std::FILE, FileCloser> file(raw);
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file.get()) == contents.size();
  const int writeError = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    fs::remove(temporary, ec);
    return "cannot write " + temporary.string() + ": " + std::strerror(written ? errno : writeError);
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot replace " + target.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace Velorin
