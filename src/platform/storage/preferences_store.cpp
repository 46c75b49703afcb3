#include "platform/storage/preferences_store.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/result.h"
#include "platform/storage/sqlite_file.h"
#include "platform/storage/sqlite_statement.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value with the kind it was bound
// with; that kind is what tells a text key from an integer key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID";

using Sqlite::BindText;
using Sqlite::StatementPtr;
using Sqlite::StatementUse;

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (text.empty()) text = sqlite3_errstr(rc);
  return text;
}

// Runs one statement and gathers the first column of every row; on failure `rc` holds SQLite's
// extended result code, which tells a damaged file from a busy, read-only or full one.
Result<std::vector<std::string>> Query(sqlite3* db, const char* sql, int& rc) {
  std::vector<std::string> rows;
  char* message = nullptr;
  rc = sqlite3_exec(
      db, sql,
      [](void* out, int columns, char** values, char**) {
        auto* rows = static_cast<std::vector<std::string>*>(out);
        rows->emplace_back(columns > 0 && values[0] ? values[0] : "");
        return 0;
      },
      &rows, &message);
  if (rc != SQLITE_OK) {
    rc = sqlite3_extended_errcode(db);
    std::string error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return Result<std::vector<std::string>>::Fail(std::move(error));
  }
  return Result<std::vector<std::string>>::Ok(std::move(rows));
}

// SQLite's file names as URIs: only these three characters mean something in the path part.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// True when a write statement finished; a write that failed is logged, since the caller's choice
// will not be there next time.

}  // namespace

struct PreferencesStore::Connection {
  Sqlite::DatabasePtr owner;
  sqlite3* db = nullptr;
  StatementPtr get, set, has, erase;

  ~Connection() {
    get.reset();
    set.reset();
    has.reset();
    erase.reset();
  }

  // How a file is opened: for reading and writing (created when missing), read-only, or, where
  // even a read-only open needs a file it cannot create (the WAL index in a read-only folder), as
  // a file nothing changes while it is open.
  enum class Mode { ReadWrite, ReadOnly, Immutable };

  using Failure = Sqlite::Failure;

  static std::unique_ptr<Connection> Open(const std::string& path, Mode mode, int busyTimeoutMs,
                                          Failure& failure);
  int Prepare(const char* sql, StatementPtr& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
  }
};

std::unique_ptr<PreferencesStore::Connection> PreferencesStore::Connection::Open(const std::string& path,
                                                                                 Mode mode, int busyTimeoutMs,
                                                                                 Failure& failure) {
  auto fail = [&](int code, std::string text, bool unusable = false) {
    failure = {code, unusable, std::move(text)};
    return nullptr;
  };
  auto c = std::make_unique<Connection>();
  int rc = SQLITE_OK;
  // Nothing may write to the file before it has passed the check, so that a file moved aside
  // keeps its bytes.
  if (mode == Mode::ReadWrite) {
    c->owner = Sqlite::OpenChecked(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs, failure);
  } else {
    std::string uri = FileUri(path, mode == Mode::ReadOnly ? "mode=ro" : "mode=ro&immutable=1");
    c->owner = Sqlite::OpenChecked(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyTimeoutMs, failure);
  }
  if (!c->owner) return nullptr;
  c->db = c->owner.get();
  // SQLite opens a file it may not write read-only even when asked for both.
  const bool writable = sqlite3_db_readonly(c->db, "main") == 0;
  if (writable) {
    auto schema = Query(c->db, kSchema, rc);
    if (!schema) return fail(rc, "could not create the table: " + schema.error());
  }

  struct {
    StatementPtr& target;
    const char* sql;
  } statements[] = {
      {c->get, "SELECT value FROM preferences WHERE key = ?1"},
      {c->set,
       "INSERT INTO preferences (key, value) VALUES (?1, ?2)"
       " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {c->has, "SELECT 1 FROM preferences WHERE key = ?1"},
      {c->erase, "DELETE FROM preferences WHERE key = ?1"},
  };
  for (auto& s : statements) {
    rc = c->Prepare(s.sql, s.target);
    // With the table in place, a statement of ours that does not compile means a table of some
    // other shape under our name: the file is no preferences store.
    if (rc != SQLITE_OK) return fail(rc, ErrorText(c->db, rc), writable && rc == SQLITE_ERROR);
  }

  if (writable) {
    // The stores' journal (WAL on a disk: each commit one append and one sync of the log) with a
    // full sync; where the file system cannot hold a WAL, SQLite stays with its rollback journal,
    // which a full sync keeps just as durable. Synchronous belongs to the connection, not the
    // file, so it is set each time.
    auto journal = Query(c->db, Sqlite::kJournalPragmas, rc);
    if (!journal) return fail(rc, journal.error());
    auto sync = Query(c->db, "PRAGMA synchronous=FULL", rc);
    if (!sync) return fail(rc, sync.error());
  }
  return c;
}

PreferencesStore::PreferencesStore(std::string path, int busyTimeoutMs) : path_(std::move(path)) {
  using Mode = Connection::Mode;
  constexpr const char* kInMemory = "; keeping preferences in memory for this session";
  std::error_code ec;
  const bool existed = path_ != kMemory && fs::exists(path_, ec);
  Sqlite::OpenReport report;
  bool readingOnly = false;
  // A file that is healthy but out of reach for now keeps every byte.
  auto otherwise = [&]() -> std::unique_ptr<Connection> {
    const Connection::Failure& failure = report.failure;
    if ((failure.code & 0xFF) == SQLITE_BUSY || (failure.code & 0xFF) == SQLITE_LOCKED) {
      // Another program holds the file: it is left exactly as it is.
      Log::Error("Preferences: " + path_ + " is in use by another program (" + failure.text + ")" +
                 kInMemory);
      return nullptr;
    }
    if (existed) {
      // A file that cannot be written (a read-only file or folder, a full disk) is still read,
      // so the player's choices stay in effect for the session.
      Connection::Failure readFailure;
      for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
        if (auto c = Connection::Open(path_, mode, busyTimeoutMs, readFailure)) {
          readingOnly = true;
          Log::Error("Preferences: could not open " + path_ + " for writing (" + failure.text +
                     "); reading it, changes will not be saved");
          return c;
        }
      }
      Log::Error("Preferences: could not open " + path_ + " (" + failure.text +
                 ", and for reading: " + readFailure.text + ")" + kInMemory);
      return nullptr;
    }
    // The open may have created an empty file before it failed; left behind, it would be taken
    // for an empty store at the next start.
    if (fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) {
      fs::remove(path_, ec);
      for (const char* suffix : Sqlite::kSiblings) {
        if (fs::file_size(path_ + suffix, ec) == 0 && !ec) fs::remove(path_ + suffix, ec);
      }
    }
    Log::Error("Preferences: could not open " + path_ + " (" + failure.text + ")" + kInMemory);
    return nullptr;
  };
  db_ = Sqlite::OpenStore<Connection>(
      path_,
      [busyTimeoutMs](const std::string& at, Connection::Failure& failure) {
        return Connection::Open(at, Mode::ReadWrite, at == kMemory ? 0 : busyTimeoutMs, failure);
      },
      {}, report, otherwise);
  inMemory_ = report.inMemory;
  readOnly_ = readingOnly || (db_ && !inMemory_ && sqlite3_db_readonly(db_->db, "main") == 1);
  const std::string why = report.failure.text;
  if (!report.movedAsideTo.empty()) {
    Log::Error("Preferences: could not open " + path_ + " (" + why + "); moved it to " + report.movedAsideTo +
               " and started a fresh store");
    if (inMemory_)
      Log::Error("Preferences: could not start a fresh store at " + path_ + " (" + report.problem + ")" +
                 kInMemory);
  } else if (report.failure.unusable && inMemory_ && path_ != kMemory) {
    if (!Sqlite::IsRegularFile(path_)) {
      Log::Error("Preferences: could not open " + path_ + " (" + why + ")" + kInMemory);
    } else {
      Log::Error("Preferences: could not open " + path_ + " (" + why + ") and could not move it aside (" +
                 report.problem + ")" + kInMemory);
    }
  } else if (readOnly_ && !readingOnly) {
    Log::Warning("Preferences: " + path_ + " is read-only; changes will not be saved");
  }
  if (!db_) Log::Error("Preferences: could not open a memory store");
}

PreferencesStore::~PreferencesStore() = default;

bool PreferencesStore::Written(int rc, const char* action, std::string_view key, Kept kept) {
  if (rc == SQLITE_DONE) {
    if (auto found = kept_.find(key); found != kept_.end()) kept_.erase(found);
    return true;
  }
  // The session goes on with the value the player chose; the file keeps what it had.
  if (!writeFailureLogged_) {
    writeFailureLogged_ = true;
    Log::Error(std::string("Preferences: could not ") + action + " " + std::string(key) + " (" +
               (db_ ? ErrorText(db_->db, rc) : std::string("no store")) +
               "); keeping changes in memory for this session");
  }
  kept_.insert_or_assign(std::string(key), std::move(kept));
  return false;
}

const PreferencesStore::Kept* PreferencesStore::KeptFor(std::string_view key) const {
  auto found = kept_.find(key);
  return found == kept_.end() ? nullptr : &found->second;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Kept* kept = KeptFor(key)) {
    const auto* text = std::get_if<std::string>(kept);
    return text ? *text : std::string(defaultValue);
  }
  if (!db_) return std::string(defaultValue);
  sqlite3_stmt* s = db_->get.get();
  StatementUse use(s);
  BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  if (const Kept* kept = KeptFor(key)) {
    const int* value = std::get_if<int>(kept);
    return value ? *value : defaultValue;
  }
  if (!db_) return defaultValue;
  sqlite3_stmt* s = db_->get.get();
  StatementUse use(s);
  BindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_INTEGER) {
    return defaultValue;
  }
  sqlite3_int64 value = sqlite3_column_int64(s, 0);
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
  if (!db_) return Written(SQLITE_ERROR, "save", key, std::string(value));
  sqlite3_stmt* s = db_->set.get();
  StatementUse use(s);
  BindText(s, 1, key);
  BindText(s, 2, value);
  return Written(sqlite3_step(s), "save", key, std::string(value));
}

bool PreferencesStore::SetInt(std::string_view key, int value) {
  if (!db_) return Written(SQLITE_ERROR, "save", key, value);
  sqlite3_stmt* s = db_->set.get();
  StatementUse use(s);
  BindText(s, 1, key);
  sqlite3_bind_int64(s, 2, value);
  return Written(sqlite3_step(s), "save", key, value);
}

bool PreferencesStore::HasKey(std::string_view key) const {
  if (const Kept* kept = KeptFor(key)) return !std::holds_alternative<std::monostate>(*kept);
  if (!db_) return false;
  sqlite3_stmt* s = db_->has.get();
  StatementUse use(s);
  BindText(s, 1, key);
  return sqlite3_step(s) == SQLITE_ROW;
}

bool PreferencesStore::DeleteKey(std::string_view key) {
  if (!db_) return Written(SQLITE_ERROR, "delete", key, std::monostate{});
  sqlite3_stmt* s = db_->erase.get();
  StatementUse use(s);
  BindText(s, 1, key);
  return Written(sqlite3_step(s), "delete", key, std::monostate{});
}

}  // namespace Velorin
