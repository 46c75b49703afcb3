/*
 * Renames a damaged database together with its SQLite side files, under a name that carries the
 * UTC time. Failures come back as a Result, not as exceptions.
 */
#include "platform/storage/damaged_file.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Velorin {
namespace {

namespace fs = std::filesystem;

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

Result<std::string> MoveDamagedFileAside(const std::string& path) {
  std::error_code ec;
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  // A second file damaged within the same second gets "-2", the next "-3". A leftover "-wal" also
  // makes a name count as taken, since rename would replace it.
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) return Result<std::string>::Fail("could not rename it: " + ec.message());
  for (const char* suffix : kSqliteSiblings) {
    std::string sibling = path + suffix;
    // A missing sibling leaves ec clear, so it is skipped and not reported as a failure.
    if (fs::exists(sibling, ec)) fs::rename(sibling, target + suffix, ec);
    if (ec) return Result<std::string>::Fail("could not rename " + sibling + ": " + ec.message());
  }
  return Result<std::string>::Ok(std::move(target));
}

}  // namespace Velorin
