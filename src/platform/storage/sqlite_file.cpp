/*
 * Opens a database and checks it by reading before handing it out, and renames a damaged one
 * together with its side files. OpenChecked sorts failures through Failure::unusable, on which
 * OpenStore decides whether to call MoveDamagedFileAside. Errors come back through out parameters
 * and empty results.
 */
#include "platform/storage/sqlite_file.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Velorin::Sqlite {
namespace {

namespace fs = std::filesystem;

// The name this project gives a damaged file it moves aside, and the one an older server gave.
constexpr std::string_view kAside = ".corrupt-";
constexpr std::string_view kOlderAside = ".damaged-";

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A log left beside a free name counts too, since the move would overwrite it.
bool Taken(const std::string& name) {
  std::error_code ec;
  return fs::exists(name, ec) || fs::exists(name + "-wal", ec);
}

}  // namespace

// sqlite3_close refuses while statements are open, so they must be finalized first.
void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

DatabasePtr OpenChecked(const std::string& path, int flags, int busyTimeoutMs, Failure& failure) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // SQLite usually gives a handle even when the open fails, so it is owned before rc is looked at.
  DatabasePtr db(raw);
  if (rc != SQLITE_OK) {
    const int code = db ? sqlite3_extended_errcode(db.get()) : rc;
    failure = {code, false, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)};
    return nullptr;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  // Set before the check below, whose read may itself have to wait for a lock.
  sqlite3_busy_timeout(db.get(), busyTimeoutMs);
  std::vector<std::string> rows;
  char* message = nullptr;
  rc = sqlite3_exec(
      db.get(), "PRAGMA quick_check",
      [](void* out, int columns, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->emplace_back(columns > 0 && values[0] ? values[0] : "");
        return 0;
      },
      &rows, &message);
  if (rc != SQLITE_OK) {
    const int code = sqlite3_extended_errcode(db.get());
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, gives 11,
    // SQLITE_CORRUPT. A busy file gives neither code below and so is not marked unusable.
    const int primary = code & 0xFF;
    failure = {code, primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB,
               message ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return nullptr;
  }
  // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
  // the first goes into the text.
  if (rows.size() != 1 || rows.front() != "ok") {
    failure = {SQLITE_CORRUPT, true, "integrity check failed: " + (rows.empty() ? "" : rows.front())};
    return nullptr;
  }
  return db;
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string MoveDamagedFileAside(const std::string& path, std::string& why) {
  std::error_code ec;
  const std::string stamp = UtcStamp();
  const std::string base = path + std::string(kAside) + stamp;
  std::string target = base;
  // The stamp counts whole seconds, so names can collide. If either form is taken, both are tried
  // again with "-2", then "-3".
  for (int n = 2;
       Taken(target) || Taken(path + std::string(kOlderAside) + stamp + target.substr(base.size())); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    why = "could not rename it: " + ec.message();
    return {};
  }
  for (const char* suffix : kSiblings) {
    std::string sibling = path + suffix;
    // The suffix stays last, so SQLite still finds the log beside the renamed database. A missing
    // sibling leaves `ec` clear and is skipped.
    if (fs::exists(sibling, ec)) fs::rename(sibling, target + suffix, ec);
    if (ec) {
      why = "could not rename " + sibling + ": " + ec.message();
      return {};
    }
  }
  return target;
}

bool IsMovedAside(std::string_view name, std::string_view original) {
  if (!name.starts_with(original)) return false;
  name.remove_prefix(original.size());
  // For "a.db", "a.db.corrupt-X" and its "-wal" match, while "a.db-wal" does not.
  return name.starts_with(kAside) || name.starts_with(kOlderAside);
}

}  // namespace Velorin::Sqlite
