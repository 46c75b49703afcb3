#pragma once
// The one way a SQLite store of this project is opened, shared by the game's preferences and
// online stores and by the server's store: open the file and check it before anything writes
// to it; a file SQLite finds damaged (or not a database, or with tables of another shape) is
// moved aside, never deleted, and a fresh store starts at the same path; and, where the caller
// wants it, a store in memory when the file cannot be used at all. It logs nothing itself:
// the caller says what happened, in its own words. Part of velorin_sqlite_file, which the
// server links without SDL.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace Velorin::Sqlite {

inline constexpr const char* kMemory = ":memory:";

// SQLite keeps a write-ahead log and its index (or a rollback journal) next to the file. They
// belong to the file: moved with it when it is damaged, since left behind they could be replayed
// into a fresh one.
inline constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

// How the game's stores keep a commit whole. On a disk: WAL with a full sync, one append and one
// sync of the log a commit. In the browser the files live in memory and a sync hands the whole
// folder to IndexedDB in one transaction, which keeps it whole: the rollback journal stays in
// memory, and a commit is one write of the file and one sync, with no log or index that would go
// to IndexedDB whole at every commit. The page is the only user of its copy of the files, so the
// connection keeps its lock, and no read looks for a journal or a log left beside the file.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kJournalPragmas = "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY";
#else
inline constexpr const char* kJournalPragmas = "PRAGMA journal_mode=WAL";
#endif

// Why an open failed: SQLite's extended result code, and whether the file itself is unusable
// (damaged, not a database, or tables of another shape) rather than out of reach for now.
struct Failure {
  int code = 0;  // SQLITE_OK
  bool unusable = false;
  std::string text;
};

// An open connection, closed when it goes.
struct DatabaseCloser {
  void operator()(sqlite3* db) const;
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;

// Opens `path` with `flags` (SQLITE_OPEN_URI among them for a file: URI), with extended result
// codes and the busy timeout, and runs PRAGMA quick_check as its first read, so a file that is
// not a database or is damaged fails here, before anything has written to it. Null, with
// `failure` filled, when it fails.
DatabasePtr OpenChecked(const std::string& path, int flags, int busyTimeoutMs, Failure& failure);

// What OpenStore did, for the caller's log.
struct OpenReport {
  Failure failure;           // why the file could not be used as it was; code 0 when it could
  std::string movedAsideTo;  // where a damaged file went; empty when none was moved
  std::string problem;       // why a damaged file stayed, or why its fresh store failed to start
  bool inMemory = false;     // the store is in memory (asked for, or fallen back to)
};

template <class Connection>
using Connector = std::function<std::unique_ptr<Connection>(const std::string& path, Failure& failure)>;

struct OpenPolicy {
  bool moveDamagedAside = true;
  bool fallBackToMemory = true;
};

// Opens the caller's kind of store at `path` with `connect` (which opens with OpenChecked and
// then sets up its tables and statements): the file; when it is unusable and a regular file,
// moved aside and a fresh one in its place; otherwise `otherwise` (when given: another way to
// use the file, such as read-only), and at last, with the policy's leave, a store in memory.
template <class Connection>
std::unique_ptr<Connection> OpenStore(const std::string& path, const Connector<Connection>& connect,
                                      OpenPolicy policy, OpenReport& report,
                                      const std::function<std::unique_ptr<Connection>()>& otherwise = {});

// Renames the damaged file, and whatever SQLite kept beside it, to "<path>.corrupt-<UTC time>"
// (with a number added when that name is taken, also by a file an older server moved aside as
// "<path>.damaged-<UTC time>"); gives the new name, or empty and `why`.
std::string MoveDamagedFileAside(const std::string& path, std::string& why);
// Whether `name` is a file moved aside from `original`, under either name.
bool IsMovedAside(std::string_view name, std::string_view original);

// ---- the template's body ----

bool IsRegularFile(const std::string& path);

template <class Connection>
std::unique_ptr<Connection> OpenStore(const std::string& path, const Connector<Connection>& connect,
                                      OpenPolicy policy, OpenReport& report,
                                      const std::function<std::unique_ptr<Connection>()>& otherwise) {
  report = {};
  if (path == kMemory) {
    report.inMemory = true;
    return connect(kMemory, report.failure);
  }
  if (auto opened = connect(path, report.failure)) return opened;
  if (report.failure.unusable && policy.moveDamagedAside) {
    if (!IsRegularFile(path)) {
      report.problem = "it is not a regular file";
    } else if ((report.movedAsideTo = MoveDamagedFileAside(path, report.problem)).empty()) {
      // stays as it is; `problem` says why
    } else {
      Failure fresh;
      if (auto opened = connect(path, fresh)) return opened;
      report.problem = fresh.text;
    }
  } else if (otherwise) {
    if (auto opened = otherwise()) return opened;
  }
  if (!policy.fallBackToMemory) return nullptr;
  report.inMemory = true;
  Failure memory;
  return connect(kMemory, memory);
}

}  // namespace Velorin::Sqlite
