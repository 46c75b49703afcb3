/*
 * Keeps the device credential, the session, the social login and the outbox of unsent events in
 * one SQLite database. Construction opens the database, falling back to memory, and then loads the
 * stored credential or makes one. A Connection owns the database and the prepared statements that
 * the store's methods bind and run. The device, session and login tables are kept to one row by
 * deleting before inserting, while the outbox holds a row for each kept event. Without any
 * database the reads come back empty, the writes give false, and the credential lives only in this
 * object.
 */
#include "platform/backend/online_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/ids/random_ids.h"
#include "platform/storage/sqlite_file.h"
#include "platform/storage/sqlite_statement.h"

namespace Velorin {
namespace {

namespace fs = std::filesystem;

// The outbox is created here without its owner column, which Connection::Open adds, so a new file
// and an old one reach the same shape by one path. As an INTEGER PRIMARY KEY, seq is the rowid: an
// insert gets the highest present value plus one. With rows 1, 2 and 3 the next is 4, but once row
// 3 is deleted the next is 3 again, so a seq names a row only while that row exists.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS device (id TEXT PRIMARY KEY NOT NULL, secret TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS session (player_id TEXT NOT NULL, token TEXT NOT NULL,"
    " expires_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS social_login (provider TEXT NOT NULL, access_token TEXT NOT NULL,"
    " user_id TEXT NOT NULL, name TEXT NOT NULL, expires_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY, event_id TEXT UNIQUE NOT NULL,"
    " body TEXT NOT NULL, created_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,"
    " next_attempt_at INTEGER NOT NULL DEFAULT 0);";

using Sqlite::BindText;
using Sqlite::ColumnText;
using Sqlite::StatementPtr;
using Sqlite::StatementUse;

// Makes the file (when missing) readable and writable by its owner only, and tightens an
// existing one, before SQLite creates anything beside it: SQLite gives its log and index files
// the mode of the database file.
bool PrepareFileMode(const std::string& path, std::string& why) {
  // The mode given to open applies only when the file is created, so an existing file still needs
  // the fchmod below.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  const bool tightened = ::fchmod(fd, 0600) == 0;
  if (!tightened) why = std::error_code(errno, std::generic_category()).message();
  ::close(fd);
  // Siblings left by an earlier run may still have a wider mode. A missing one is passed over, and
  // the result depends on the database file alone.
  for (const char* suffix : Sqlite::kSiblings) {
    std::string sibling = path + suffix;
    if (::access(sibling.c_str(), F_OK) == 0) ::chmod(sibling.c_str(), 0600);
  }
  return tightened;
}

}  // namespace

std::string NewDeviceId() { return Ids::RandomUuid(); }

std::string NewDeviceSecret() { return Ids::RandomBase64Url(32); }  // 256 bits, 43 characters

std::string NewEventId() { return Ids::RandomHex(16); }

// The open database with its statements, compiled once and reused. `db` is a plain pointer into
// `owner` and must not be closed by itself.
struct OnlineStore::Connection {
  Sqlite::DatabasePtr owner;
  sqlite3* db = nullptr;
  StatementPtr getDevice, addDevice, getSession, clearSession, addSession, getSocial, clearSocial, addSocial,
      clearDevice, addRow, oldestRow, nextRowOf, deleteRow, postponeRow, countRows, begin, commit, rollback;

  // SQLite wants statements finalized before their database closes, so they are released here,
  // ahead of `owner`.
  ~Connection() {
    for (StatementPtr* s : {&getDevice, &addDevice, &getSession, &clearSession, &addSession, &getSocial,
                            &clearSocial, &addSocial, &clearDevice, &addRow, &oldestRow, &nextRowOf,
                            &deleteRow, &postponeRow, &countRows, &begin, &commit, &rollback}) {
      s->reset();
    }
  }

  static std::unique_ptr<Connection> Open(const std::string& path, Sqlite::Failure& failure);

  // On a compile error SQLite leaves the statement null, so `out` then holds nothing. The
  // persistent flag tells SQLite that the statement will be kept and reused for long.
  bool Prepare(const char* sql, StatementPtr& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK;
  }

  // Runs a statement that returns no rows; logs and gives false when it fails.
  bool Run(sqlite3_stmt* s, const char* what) {
    StatementUse use(s);
    int rc = sqlite3_step(s);
    // A row counts as success too. The error text is read before another call on this connection
    // can replace it.
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    Log::Error(std::string("Online store: could not ") + what + " (" + sqlite3_errmsg(db) + ")");
    return false;
  }

  // Runs `body` between BEGIN IMMEDIATE and COMMIT; a failure rolls everything back.
  template <class Body>
  bool Transaction(const char* what, Body&& body) {
    // IMMEDIATE takes the write lock at the start, so a busy database shows here, before `body`
    // has changed anything. With no transaction begun there is nothing to roll back.
    if (!Run(begin.get(), what)) return false;
    // A commit that fails falls through to the rollback just as a false `body` does, so the
    // connection is not left inside an open transaction.
    if (body() && Run(commit.get(), what)) return true;
    Run(rollback.get(), what);
    return false;
  }
};

std::unique_ptr<OnlineStore::Connection> OnlineStore::Connection::Open(const std::string& path,
                                                                       Sqlite::Failure& failure) {
  // A memory database has no file whose mode could be set.
  if (path != kMemory) {
    std::string why;
    if (!PrepareFileMode(path, why)) {
      // The false marks the file as not unusable: it could not be prepared, which says nothing
      // about its content.
      failure = {SQLITE_CANTOPEN, false, "could not make it private to its owner: " + why};
      return nullptr;
    }
  }
  auto c = std::make_unique<Connection>();
  c->owner = Sqlite::OpenChecked(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 3000, failure);
  if (!c->owner) return nullptr;
  c->db = c->owner.get();
  int rc = SQLITE_OK;
  char* message = nullptr;
  // A full sync: each commit is durable before it counts as done (the journal as the store's kind).
  for (const char* sql : {Sqlite::kJournalPragmas, "PRAGMA synchronous=FULL", kSchema}) {
    // The order matters: the journal and sync settings are in force before the schema is written.
    // SQLite allocates the message, so it is taken into `failure` first and then freed.
    rc = sqlite3_exec(c->db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      failure = {rc, false, message ? message : sqlite3_errstr(rc)};
      sqlite3_free(message);
      return nullptr;
    }
  }
  // Outboxes kept before rows noted their owner gain the column; their rows have none.
  sqlite3_stmt* probe = nullptr;
  // Preparing alone answers the question, because a missing column is a compile error; the probe
  // is never stepped. SQLite adds a NOT NULL column only with a non-null default, and that default
  // is what nextRowOf matches as unowned.
  if (sqlite3_prepare_v2(c->db, "SELECT owner FROM outbox LIMIT 0", -1, &probe, nullptr) != SQLITE_OK) {
    rc = sqlite3_exec(c->db, "ALTER TABLE outbox ADD COLUMN owner TEXT NOT NULL DEFAULT ''", nullptr, nullptr,
                      &message);
    if (rc != SQLITE_OK) {
      failure = {rc, false, message ? message : sqlite3_errstr(rc)};
      sqlite3_free(message);
      sqlite3_finalize(probe);
      return nullptr;
    }
  }
  sqlite3_finalize(probe);
  // Each entry refers to a member of the connection, so preparing it fills that member. This has
  // to follow the column check, since addRow and the row queries name `owner`. The parameter
  // numbers must agree with the bind calls in the methods below, and both row queries must keep
  // the column order that ReadRow expects.
  struct {
    StatementPtr& target;
    const char* sql;
  } statements[] = {
      {c->getDevice, "SELECT id, secret FROM device LIMIT 1"},
      {c->addDevice, "INSERT INTO device (id, secret) VALUES (?1, ?2)"},
      {c->clearDevice, "DELETE FROM device"},
      {c->getSession, "SELECT player_id, token, expires_at FROM session LIMIT 1"},
      {c->clearSession, "DELETE FROM session"},
      {c->addSession, "INSERT INTO session (player_id, token, expires_at) VALUES (?1, ?2, ?3)"},
      {c->getSocial, "SELECT provider, access_token, user_id, name, expires_at FROM social_login LIMIT 1"},
      {c->clearSocial, "DELETE FROM social_login"},
      {c->addSocial,
       "INSERT INTO social_login (provider, access_token, user_id, name, expires_at) VALUES (?1, ?2, ?3, ?4, "
       "?5)"},
      {c->addRow,
       "INSERT INTO outbox (event_id, body, created_at, attempts, next_attempt_at, owner)"
       " VALUES (?1, ?2, ?3, 0, 0, ?4)"},
      {c->oldestRow,
       "SELECT seq, event_id, body, created_at, attempts, next_attempt_at, owner FROM outbox ORDER BY seq "
       "LIMIT 1"},
      {c->nextRowOf,
       "SELECT seq, event_id, body, created_at, attempts, next_attempt_at, owner FROM outbox"
       " WHERE (?1 AND owner = ?2) OR (?3 AND owner = '') ORDER BY next_attempt_at, seq LIMIT 1"},
      {c->deleteRow, "DELETE FROM outbox WHERE seq = ?1"},
      {c->postponeRow, "UPDATE outbox SET attempts = ?2, next_attempt_at = ?3 WHERE seq = ?1"},
      {c->countRows, "SELECT count(*) FROM outbox"},
      {c->begin, "BEGIN IMMEDIATE"},
      {c->commit, "COMMIT"},
      {c->rollback, "ROLLBACK"},
  };
  for (auto& s : statements) {
    // With the tables in place, a statement of ours that does not compile means tables of
    // another shape under our names: the file is no online store.
    if (!c->Prepare(s.sql, s.target)) {
      failure = {SQLITE_ERROR, true, sqlite3_errmsg(c->db)};
      return nullptr;
    }
  }
  return c;
}

// Opening comes first because the device step reads `db_`.
OnlineStore::OnlineStore(std::string path) : path_(std::move(path)) {
  Open(path_);
  LoadOrMakeDevice();
}

OnlineStore::~OnlineStore() = default;

void OnlineStore::Open(const std::string& path) {
  Sqlite::OpenReport report;
  db_ = Sqlite::OpenStore<Connection>(path, &Connection::Open, {}, report);
  inMemory_ = report.inMemory;
  constexpr const char* kInMemory = "; keeping the online state in memory for this session";
  const std::string why = report.failure.text;
  // Two messages can follow a move: one for the file set aside, and a second when the fresh store
  // could not be opened at that path either. A caller who asked for a memory store gets no error
  // for being given one.
  if (!report.movedAsideTo.empty()) {
    Log::Error("Online store: could not open " + path + " (" + why + "); moved it to " + report.movedAsideTo +
               " and started a fresh store");
    if (report.inMemory) Log::Error("Online store: could not start a fresh store at " + path + kInMemory);
  } else if (report.inMemory && path != kMemory) {
    if (report.failure.unusable) {
      Log::Error("Online store: could not open " + path + " (" + why + ") and could not move it aside (" +
                 report.problem + ")" + kInMemory);
    } else {
      Log::Error("Online store: could not open " + path + " (" + why + ")" + kInMemory);
    }
  }
  if (!db_) Log::Error("Online store: could not open a memory store");
}

// Gives `device_` a value in every case. Without a database, or when the insert fails, the
// credential serves this object only and a later run makes another.
void OnlineStore::LoadOrMakeDevice() {
  if (!db_) {
    device_ = {NewDeviceId(), NewDeviceSecret()};
    return;
  }
  {
    StatementUse use(db_->getDevice.get());
    if (sqlite3_step(use.get()) == SQLITE_ROW) {
      device_ = {ColumnText(use.get(), 0), ColumnText(use.get(), 1)};
      return;
    }
  }
  device_ = {NewDeviceId(), NewDeviceSecret()};
  sqlite3_stmt* s = db_->addDevice.get();
  BindText(s, 1, device_.id);
  BindText(s, 2, device_.secret);
  db_->Run(s, "keep the device credential");
}

// Swaps the credential and drops the session in one transaction, so the stored session cannot
// outlast the device it belonged to. False means that nothing on disk changed: the former device
// and session are still stored there.
bool OnlineStore::RenewDevice() {
  DeviceCredential fresh{NewDeviceId(), NewDeviceSecret()};
  const bool kept = db_ && db_->Transaction("renew the device credential", [&] {
    sqlite3_stmt* add = db_->addDevice.get();
    BindText(add, 1, fresh.id);
    BindText(add, 2, fresh.secret);
    return db_->Run(db_->clearDevice.get(), "renew the device credential") &&
           db_->Run(db_->clearSession.get(), "renew the device credential") &&
           db_->Run(add, "renew the device credential");
  });
  // Kept or not, this run signs in as the new device: the old account is never used again.
  device_ = std::move(fresh);
  return kept;
}

// The expiry is handed over as stored and not compared with the clock, so a session past its time
// is returned as well.
std::optional<StoredSession> OnlineStore::Session() const {
  if (!db_) return std::nullopt;
  StatementUse use(db_->getSession.get());
  if (sqlite3_step(use.get()) != SQLITE_ROW) return std::nullopt;
  return StoredSession{ColumnText(use.get(), 0), ColumnText(use.get(), 1),
                       sqlite3_column_int64(use.get(), 2)};
}

// The table has no key, so an insert alone would leave two rows, and Session() could read either.
// With the delete and the insert in one transaction, a failed insert brings the earlier session
// back.
bool OnlineStore::SaveSession(const StoredSession& session) {
  if (!db_) return false;
  return db_->Transaction("keep the session", [&] {
    if (!db_->Run(db_->clearSession.get(), "keep the session")) return false;
    sqlite3_stmt* s = db_->addSession.get();
    BindText(s, 1, session.playerId);
    BindText(s, 2, session.token);
    sqlite3_bind_int64(s, 3, session.expiresAt);
    return db_->Run(s, "keep the session");
  });
}

// Also true when no session was stored, as deleting nothing is no error.
bool OnlineStore::DropSession() { return db_ && db_->Run(db_->clearSession.get(), "drop the session"); }

std::optional<RememberedSocialLogin> OnlineStore::SocialLogin() const {
  if (!db_) return std::nullopt;
  StatementUse use(db_->getSocial.get());
  sqlite3_stmt* s = use.get();
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return RememberedSocialLogin{ColumnText(s, 0), ColumnText(s, 1), ColumnText(s, 2), ColumnText(s, 3),
                               sqlite3_column_int64(s, 4)};
}

// Replaces the remembered login in the same way as SaveSession, so a failure leaves the earlier
// one in place.
bool OnlineStore::SaveSocialLogin(const RememberedSocialLogin& login) {
  if (!db_) return false;
  return db_->Transaction("keep the social login", [&] {
    if (!db_->Run(db_->clearSocial.get(), "keep the social login")) return false;
    sqlite3_stmt* s = db_->addSocial.get();
    BindText(s, 1, login.provider);
    BindText(s, 2, login.accessToken);
    BindText(s, 3, login.userId);
    BindText(s, 4, login.name);
    sqlite3_bind_int64(s, 5, login.expiresAt);
    return db_->Run(s, "keep the social login");
  });
}

bool OnlineStore::ForgetSocialLogin() {
  return db_ && db_->Run(db_->clearSocial.get(), "forget the social login");
}

// True means the row is committed under the full sync, so the caller may count on it surviving a
// restart. A repeated event id breaks the UNIQUE rule: it is logged, gives false and leaves the
// first row as it was. A new row starts with 0 attempts and a next attempt at 0, so it is due at
// once.
bool OnlineStore::AddOutboxRow(std::string_view eventId, std::string_view body, std::int64_t nowMs,
                               std::string_view owner) {
  if (!db_) return false;
  sqlite3_stmt* s = db_->addRow.get();
  BindText(s, 1, eventId);
  BindText(s, 2, body);
  sqlite3_bind_int64(s, 3, nowMs);
  BindText(s, 4, owner);
  return db_->Run(s, "keep an event");
}

namespace {

// Steps once and reads the columns by position. An empty result and a failed step both come back
// as no row.
std::optional<OutboxRow> ReadRow(sqlite3_stmt* s) {
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return OutboxRow{
      sqlite3_column_int64(s, 0), ColumnText(s, 1),           ColumnText(s, 2), sqlite3_column_int64(s, 3),
      sqlite3_column_int(s, 4),   sqlite3_column_int64(s, 5), ColumnText(s, 6)};
}

}  // namespace

// Goes by seq alone, whatever the row's owner or waiting time.
std::optional<OutboxRow> OnlineStore::OldestOutboxRow() const {
  if (!db_) return std::nullopt;
  StatementUse use(db_->oldestRow.get());
  return ReadRow(use.get());
}

// Picks the row with the earliest next attempt and uses seq only to break ties. If row 1 is
// postponed to 5000 and row 2 still has 0, row 2 comes first, so a waiting row does not hold back
// a fresh one. The row returned may not be due yet; the caller compares its time. Without `owner`
// and with `orUnowned` false, nothing matches.
std::optional<OutboxRow> OnlineStore::NextOutboxRowOf(const std::optional<std::string>& owner,
                                                      bool orUnowned) const {
  if (!db_) return std::nullopt;
  StatementUse use(db_->nextRowOf.get());
  sqlite3_bind_int(use.get(), 1, owner ? 1 : 0);
  BindText(use.get(), 2, owner.value_or(std::string()));
  sqlite3_bind_int(use.get(), 3, orUnowned ? 1 : 0);
  return ReadRow(use.get());
}

// A seq that is not there also gives true, since the statement succeeds without touching a row.
bool OnlineStore::DeleteOutboxRow(std::int64_t seq) {
  if (!db_) return false;
  sqlite3_stmt* s = db_->deleteRow.get();
  sqlite3_bind_int64(s, 1, seq);
  return db_->Run(s, "remove a delivered event");
}

// Both values replace the stored ones: passing 3 attempts stores 3, whatever the row held before.
// The time is an absolute one in milliseconds, not a delay.
bool OnlineStore::PostponeOutboxRow(std::int64_t seq, int attempts, std::int64_t nextAttemptAtMs) {
  if (!db_) return false;
  sqlite3_stmt* s = db_->postponeRow.get();
  sqlite3_bind_int64(s, 1, seq);
  sqlite3_bind_int(s, 2, attempts);
  sqlite3_bind_int64(s, 3, nextAttemptAtMs);
  return db_->Run(s, "postpone an event");
}

// Counts the rows of all owners, including those still waiting. A failed query gives 0, the same
// as an empty outbox.
int OnlineStore::OutboxCount() const {
  if (!db_) return 0;
  StatementUse use(db_->countRows.get());
  return sqlite3_step(use.get()) == SQLITE_ROW ? sqlite3_column_int(use.get(), 0) : 0;
}

}  // namespace Velorin
