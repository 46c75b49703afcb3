#include "platform/storage/preferences_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/result.h"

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

constexpr int kBusyTimeoutMs = 2000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Binds a view without copying it; an empty view may have no data pointer, and SQLite would
// read a null pointer as SQL NULL, so it becomes the empty text instead.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  const char* data = text.data() ? text.data() : "";
  return sqlite3_bind_text64(s, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets a statement when the call that used it ends, so it is ready for the next call and no
// longer points at the caller's bound text.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (text.empty()) text = sqlite3_errstr(rc);
  return text;
}

// Runs one statement and gathers the first column of every row.
Result<std::vector<std::string>> Query(sqlite3* db, const char* sql) {
  std::vector<std::string> rows;
  char* message = nullptr;
  int rc = sqlite3_exec(
      db, sql,
      [](void* out, int columns, char** values, char**) {
        auto* rows = static_cast<std::vector<std::string>*>(out);
        rows->emplace_back(columns > 0 && values[0] ? values[0] : "");
        return 0;
      },
      &rows, &message);
  if (rc != SQLITE_OK) {
    std::string error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return Result<std::vector<std::string>>::Fail(std::move(error));
  }
  return Result<std::vector<std::string>>::Ok(std::move(rows));
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// SQLite keeps a write-ahead log and its index (or a rollback journal) next to the file. They
// belong to the damaged file: left behind, they could be replayed into the fresh one.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

// Renames the damaged file, and whatever SQLite kept beside it, to a name that is not taken yet.
Result<std::string> MoveAside(const std::string& path) {
  std::error_code ec;
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) return Result<std::string>::Fail("could not rename it: " + ec.message());
  for (const char* suffix : kSiblings) {
    std::string sibling = path + suffix;
    if (fs::exists(sibling, ec)) fs::rename(sibling, target + suffix, ec);
    if (ec) return Result<std::string>::Fail("could not rename " + sibling + ": " + ec.message());
  }
  return Result<std::string>::Ok(std::move(target));
}

// True when a write statement finished; a write that failed is logged, since the caller's choice
// will not be there next time.
bool Written(sqlite3* db, int rc, const char* action, std::string_view key) {
  if (rc == SQLITE_DONE) return true;
  Log::Error(std::string("Preferences: could not ") + action + " " + std::string(key) + " (" +
             ErrorText(db, rc) + ")");
  return false;
}

}  // namespace

struct PreferencesStore::Connection {
  sqlite3* db = nullptr;
  StatementPtr get, set, has, erase;

  ~Connection() {
    get.reset();
    set.reset();
    has.reset();
    erase.reset();
    sqlite3_close(db);
  }

  static Result<std::unique_ptr<Connection>> Open(const std::string& path);
  Result<StatementPtr> Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) return Result<StatementPtr>::Fail(ErrorText(db, rc));
    return Result<StatementPtr>::Ok(StatementPtr(s));
  }
};

Result<std::unique_ptr<PreferencesStore::Connection>> PreferencesStore::Connection::Open(
    const std::string& path) {
  using R = Result<std::unique_ptr<Connection>>;
  auto c = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return R::Fail(ErrorText(c->db, rc));
  if (sqlite3_db_readonly(c->db, "main") == 1) return R::Fail("the file is read-only");
  sqlite3_busy_timeout(c->db, kBusyTimeoutMs);

  // Nothing may write to the file before it has passed these checks, so that a file moved aside
  // keeps its bytes. The check is the first read, so a file that is not a database fails there.
  auto check = Query(c->db, "PRAGMA quick_check");
  if (!check) return R::Fail(check.error());
  if (check->size() != 1 || check->front() != "ok") {
    return R::Fail("integrity check failed: " + (check->empty() ? "" : check->front()));
  }
  auto schema = Query(c->db, kSchema);
  if (!schema) return R::Fail("could not create the table: " + schema.error());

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
    auto prepared = c->Prepare(s.sql);
    if (!prepared) return R::Fail(prepared.error());
    s.target = std::move(prepared.value());
  }

  // WAL with a full sync makes each commit one append and one sync of the log; where the file
  // system cannot hold a WAL, SQLite stays with its rollback journal, which a full sync keeps
  // just as durable. Synchronous belongs to the connection, not the file, so it is set each time.
  auto mode = Query(c->db, "PRAGMA journal_mode=WAL");
  if (!mode) return R::Fail(mode.error());
  auto sync = Query(c->db, "PRAGMA synchronous=FULL");
  if (!sync) return R::Fail(sync.error());
  return R::Ok(std::move(c));
}

PreferencesStore::PreferencesStore(std::string path) : path_(std::move(path)) {
  auto opened = Connection::Open(path_);
  if (opened) {
    db_ = std::move(opened.value());
    inMemory_ = path_ == kMemory;
    return;
  }
  if (path_ != kMemory && OpenFresh(opened.error())) return;

  auto memory = Connection::Open(kMemory);
  if (memory) {
    db_ = std::move(memory.value());
  } else {
    Log::Error("Preferences: could not open a memory store (" + memory.error() + ")");
  }
  inMemory_ = true;
}

bool PreferencesStore::OpenFresh(const std::string& why) {
  constexpr const char* kInMemory = "; keeping preferences in memory for this session";
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) {
    Log::Error("Preferences: could not open " + path_ + " (" + why + ")" + kInMemory);
    return false;
  }
  auto moved = MoveAside(path_);
  if (!moved) {
    Log::Error("Preferences: could not open " + path_ + " (" + why + ") and could not move it aside (" +
               moved.error() + ")" + kInMemory);
    return false;
  }
  Log::Error("Preferences: could not open " + path_ + " (" + why + "); moved it to " + moved.value() +
             " and started a fresh store");
  auto fresh = Connection::Open(path_);
  if (!fresh) {
    Log::Error("Preferences: could not start a fresh store at " + path_ + " (" + fresh.error() + ")" +
               kInMemory);
    return false;
  }
  db_ = std::move(fresh.value());
  inMemory_ = false;
  return true;
}

PreferencesStore::~PreferencesStore() = default;

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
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
  if (!db_) return false;
  sqlite3_stmt* s = db_->set.get();
  StatementUse use(s);
  BindText(s, 1, key);
  BindText(s, 2, value);
  return Written(db_->db, sqlite3_step(s), "save", key);
}

bool PreferencesStore::SetInt(std::string_view key, int value) {
  if (!db_) return false;
  sqlite3_stmt* s = db_->set.get();
  StatementUse use(s);
  BindText(s, 1, key);
  sqlite3_bind_int64(s, 2, value);
  return Written(db_->db, sqlite3_step(s), "save", key);
}

bool PreferencesStore::HasKey(std::string_view key) const {
  if (!db_) return false;
  sqlite3_stmt* s = db_->has.get();
  StatementUse use(s);
  BindText(s, 1, key);
  return sqlite3_step(s) == SQLITE_ROW;
}

bool PreferencesStore::DeleteKey(std::string_view key) {
  if (!db_) return false;
  sqlite3_stmt* s = db_->erase.get();
  StatementUse use(s);
  BindText(s, 1, key);
  return Written(db_->db, sqlite3_step(s), "delete", key);
}

}  // namespace Velorin
