/*
 * Keeps the server's players, sessions, boards, events and local provider records in one SQLite
 * file, through prepared statements. Writes take mutex_ and run on the writing connection, with a
 * Transaction where several steps must stand or fall together; reads of a file-backed serving
 * store go through a second, query-only connection. Ranks come from in-memory trees, loaded from
 * the scores table on first use and then changed only after an event group has committed. Where
 * locks nest, mutex_ or readerMutex_ is taken before ranksMutex_, and ranks_ is changed only with
 * both mutex_ and ranksMutex_ held.
 */
#include "sqlite_store.h"

#include <sqlite3.h>

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/storage/sqlite_file.h"
#include "rank_key.h"

namespace Velorin::Server {
namespace {

// Migration N takes a file from user_version N-1 to N. A new schema change is a new entry at
// the end; entries already shipped never change, since files in use have run them.
constexpr const char* kMigrations[] = {
    // 1: the first schema.
    "CREATE TABLE players(id TEXT PRIMARY KEY, display_name TEXT NOT NULL, created_at INTEGER NOT NULL);"
    "CREATE TABLE device_credentials(device_id TEXT PRIMARY KEY, secret_hash BLOB NOT NULL,"
    " player_id TEXT NOT NULL REFERENCES players(id));"
    "CREATE INDEX device_credentials_player ON device_credentials(player_id);"
    "CREATE TABLE sessions(token_hash BLOB PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),"
    " created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX sessions_player ON sessions(player_id, created_at);"
    "CREATE TABLE external_ids(provider_key TEXT NOT NULL, external_id TEXT NOT NULL,"
    " player_id TEXT NOT NULL REFERENCES players(id), PRIMARY KEY(provider_key, external_id),"
    " UNIQUE(player_id, provider_key)) WITHOUT ROWID;"
    "CREATE TABLE scores(board TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
    " score INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY(board, player_id)) WITHOUT ROWID;"
    "CREATE INDEX scores_rank ON scores(board, score DESC, updated_at, player_id);"
    "CREATE TABLE events(player_id TEXT NOT NULL REFERENCES players(id), event_id TEXT NOT NULL,"
    " category TEXT NOT NULL, score INTEGER NOT NULL, total_score INTEGER NOT NULL,"
    " received_at INTEGER NOT NULL, PRIMARY KEY(player_id, event_id)) WITHOUT ROWID;"
    "CREATE TABLE provider_users(id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE);"
    "CREATE TABLE provider_friends(a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY(a, b)) WITHOUT ROWID;"
    "CREATE TABLE provider_device_codes(device_code_hash BLOB PRIMARY KEY, user_code TEXT NOT NULL UNIQUE,"
    " scope TEXT NOT NULL, expires_at INTEGER NOT NULL, interval_s INTEGER NOT NULL, last_poll_at INTEGER "
    "NOT NULL,"
    " status INTEGER NOT NULL, provider_user_id TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE provider_tokens(token_hash BLOB PRIMARY KEY, provider_user_id TEXT NOT NULL,"
    " scope TEXT NOT NULL, expires_at INTEGER NOT NULL) WITHOUT ROWID;",
    // 2: a session names the device it was made for, so a device can move to another player.
    "ALTER TABLE sessions ADD COLUMN device_id TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX sessions_device ON sessions(device_id);",
};

// Extended result codes carry the primary code in their low byte, so the mask catches each
// variant: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
bool IsBusy(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Takes the connection's own message, which says more than the code, so it must be called before
// anything else runs on that connection. Without a connection only the general text for rc is
// left. The busy flag lets a caller tell a lock held elsewhere from a real failure.
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& doing) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw StoreError(doing + ": " + text, IsBusy(rc));
}

// Runs every statement in the string, which is how one migration entry can hold a whole schema.
// Nothing can be bound here, so the SQL must be fixed text or built from the store's own numbers.
void Exec(sqlite3* db, const char* sql, const std::string& doing) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // The message is SQLite's allocation: it is copied into the exception's text first and then
    // freed, since the throw leaves no later chance.
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw StoreError(doing + ": " + text, IsBusy(rc));
  }
}

// One prepared statement. Each use binds, steps and is reset by Use when the call ends, so the
// statement never holds on to the caller's text or keeps a read open.
class Statement {
 public:
  // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
  // When preparing fails, s_ stays null, so there is nothing to finalize although the destructor
  // will not run.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, "preparing a statement");
  }
  ~Statement() { sqlite3_finalize(s_); }
  // A copy would finalize the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return s_; }
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// One execution of a Statement, from binding to reset. Two Uses of the same Statement must not
// overlap, since they would share its bindings and its cursor; that is why many callers below
// close a Use in its own block before going on.
class Use {
 public:
  explicit Use(Statement& statement) : s_(statement.get()), db_(statement.db()) {}
  // The bindings point into the caller's memory, so they are cleared here, before that memory can
  // go away. The reset also ends the read, which would otherwise keep an old snapshot of the file
  // open.
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive this
  // Use: a temporary will do in a single chained expression, but not with a named Use. A view with
  // a null pointer is bound as the empty text, because a null pointer would bind SQL NULL, which
  // equals nothing and which the NOT NULL columns refuse.
  Use& Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text64(s_, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                              SQLITE_UTF8));
    return *this;
  }
  Use& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(s_, index, value));
    return *this;
  }
  // Bound without a copy as well, so the digest must stay alive until the Use ends.
  Use& Bind(int index, const Sha256Digest& digest) {
    Check(sqlite3_bind_blob(s_, index, digest.data(), static_cast<int>(digest.size()), SQLITE_STATIC));
    return *this;
  }
  // True while there is a row; false when the statement is done.
  bool Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The extended code is read from the connection, and Fail builds its text before the throw
    // unwinds to the reset in the destructor.
    Fail(db_, sqlite3_extended_errcode(db_), "running a statement");
  }
  // Steps to the end and discards rows; a write has taken full effect only once its statement
  // reports done.
  void Run() {
    while (Step()) {}
  }
  // The text is fetched before its length, since the byte count belongs to the UTF-8 form that the
  // first call produces. Using the length keeps embedded zero bytes, and SQL NULL becomes the
  // empty string.
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(s_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s_, column))
                : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
  // SQLite counts per connection, not per statement, so this must be read after Run and before
  // another write on the same connection. The callers hold mutex_ across both.
  int Changes() const { return sqlite3_changes(db_); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(db_, rc, "binding a value");
  }
  sqlite3_stmt* s_;
  sqlite3* db_;
};

// The columns every board query gives, in this order.
#define VELORIN_LINE_COLUMNS                                                        \
  "s.player_id, p.display_name, COALESCE((SELECT e.external_id FROM external_ids e" \
  " WHERE e.player_id = s.player_id AND e.provider_key = 'FB'), ''), s.score, s.updated_at"

// Reads by position, so it fits only queries that select VELORIN_LINE_COLUMNS. The rank is not a
// column: callers that list rows pass the position, and those that work it out later, or do not
// need it, pass 0.
BoardLine ReadLine(const Use& use, std::int64_t rank) {
  BoardLine line;
  line.rank = rank;
  line.player.id = use.Text(0);
  line.player.displayName = use.Text(1);
  line.player.facebookId = use.Text(2);
  line.score = use.Int(3);
  line.updatedAt = use.Int(4);
  return line;
}

}  // namespace

// The lines of one loaded board in rank order. A tree answers both "which line is at position n"
// and "how many lines are ahead of this key" without walking the board.
struct SqliteStore::RankIndex {
  RankTree lines;
};

// One line's move in a rank tree, kept aside until its transaction commits so that a rollback
// leaves the trees as they were. With no `before`, the line is new to the board.
struct SqliteStore::RankChange {
  std::string board;
  std::optional<RankKey> before;
  RankKey after;
};

// All the SQL of the store, prepared once for each connection. A statement belongs to the
// connection that prepared it, so the writer and the reader each have a full set, guarded by that
// connection's mutex.
struct SqliteStore::Statements {
  // Every statement is checked against the schema here, so the file must be migrated first:
  // insertSession, for one, names the device_id column that only schema 2 has.
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        deviceCredential(db, "SELECT secret_hash, player_id FROM device_credentials WHERE device_id = ?1"),
        insertPlayer(db, "INSERT INTO players(id, display_name, created_at) VALUES (?1, ?2, ?3)"),
        insertCredential(
            db, "INSERT INTO device_credentials(device_id, secret_hash, player_id) VALUES (?1, ?2, ?3)"),
        player(
            db,
            "SELECT p.id, p.display_name, COALESCE(e.external_id, '') FROM players p LEFT JOIN external_ids e"
            " ON e.player_id = p.id AND e.provider_key = 'FB' WHERE p.id = ?1"),
        insertSession(db,
                      "INSERT INTO sessions(token_hash, player_id, created_at, expires_at, device_id)"
                      " VALUES (?1, ?2, ?3, ?4, ?5)"),
        dropOldSessions(db,
                        "DELETE FROM sessions WHERE player_id = ?1 AND token_hash NOT IN (SELECT token_hash"
                        " FROM sessions WHERE player_id = ?1 ORDER BY created_at DESC, token_hash LIMIT ?2)"),
        dropExpiredSessions(db, "DELETE FROM sessions WHERE player_id = ?1 AND expires_at <= ?2"),
        sessionPlayer(db, "SELECT player_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2"),
        identityOwner(db,
                      "SELECT player_id FROM external_ids WHERE provider_key = 'FB' AND external_id = ?1"),
        linkIdentity(db,
                     "INSERT INTO external_ids(provider_key, external_id, player_id) VALUES ('FB', ?1, ?2)"),
        renamePlayer(db, "UPDATE players SET display_name = ?2 WHERE id = ?1"),
        movePlayerCredentials(db, "UPDATE device_credentials SET player_id = ?2 WHERE player_id = ?1"),
        movePlayerSessions(db, "UPDATE sessions SET player_id = ?2 WHERE player_id = ?1"),
        moveDeviceCredential(db,
                             "UPDATE device_credentials SET player_id = ?2 WHERE device_id ="
                             " (SELECT device_id FROM sessions WHERE token_hash = ?1)"),
        moveDeviceSessions(db,
                           "UPDATE sessions SET player_id = ?2 WHERE token_hash = ?1 OR (device_id <> '' AND"
                           " device_id = (SELECT device_id FROM sessions WHERE token_hash = ?1))"),
        friends(db,
                "SELECT p.id, p.display_name, mine_f.external_id FROM external_ids mine"
                " JOIN provider_friends f ON f.a = mine.external_id"
                " JOIN external_ids mine_f ON mine_f.provider_key = 'FB' AND mine_f.external_id = f.b"
                " JOIN players p ON p.id = mine_f.player_id"
                " WHERE mine.player_id = ?1 AND mine.provider_key = 'FB' ORDER BY p.id"),
        insertEvent(db,
                    "INSERT INTO events(player_id, event_id, category, score, total_score, received_at)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO NOTHING"),
        raiseBest(db,
                  "INSERT INTO scores(board, player_id, score, updated_at) VALUES (?1, ?2, ?3, ?4)"
                  " ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score,"
                  " updated_at = excluded.updated_at WHERE excluded.score > scores.score"),
        addTotal(
            db,
            "INSERT INTO scores(board, player_id, score, updated_at) VALUES (?1, ?2, MIN(?3, 2147483647), ?4)"
            " ON CONFLICT(board, player_id) DO UPDATE SET"
            " score = MIN(scores.score + excluded.score, 2147483647), updated_at = excluded.updated_at"
            " WHERE excluded.score > 0 AND scores.score < 2147483647"),
        top(db, "SELECT " VELORIN_LINE_COLUMNS
                " FROM scores s JOIN players p ON p.id = s.player_id"
                " WHERE s.board = ?1 ORDER BY s.score DESC, s.updated_at, s.player_id LIMIT ?2 OFFSET ?3"),
        friendsTop(db, "SELECT " VELORIN_LINE_COLUMNS
                       " FROM scores s JOIN players p ON p.id = s.player_id"
                       " WHERE s.board = ?1 AND (s.player_id = ?2 OR s.player_id IN ("
                       "  SELECT other.player_id FROM external_ids mine"
                       "  JOIN provider_friends f ON f.a = mine.external_id"
                       "  JOIN external_ids other ON other.provider_key = 'FB' AND other.external_id = f.b"
                       "  WHERE mine.player_id = ?2 AND mine.provider_key = 'FB'))"
                       " ORDER BY s.score DESC, s.updated_at, s.player_id LIMIT ?3"),
        ownLine(db, "SELECT " VELORIN_LINE_COLUMNS
                    " FROM scores s JOIN players p ON p.id = s.player_id"
                    " WHERE s.board = ?1 AND s.player_id = ?2"),
        boardLines(db, "SELECT score, updated_at, player_id FROM scores WHERE board = ?1"),
        boardCount(db, "SELECT count(DISTINCT board) FROM scores"),
        boardExists(db, "SELECT 1 FROM scores WHERE board = ?1 LIMIT 1"),
        allPlayers(
            db,
            "SELECT p.id, p.display_name, COALESCE(e.external_id, '') FROM players p LEFT JOIN external_ids e"
            " ON e.player_id = p.id AND e.provider_key = 'FB' ORDER BY p.created_at, p.id"),
        allEvents(db,
                  "SELECT player_id, event_id, category, score FROM events ORDER BY received_at, player_id, "
                  "event_id"),
        providerUserByName(db, "SELECT id, name FROM provider_users WHERE name = ?1"),
        providerUserById(db, "SELECT id, name FROM provider_users WHERE id = ?1"),
        insertProviderUser(db, "INSERT INTO provider_users(id, name) VALUES (?1, ?2)"),
        befriend(db, "INSERT INTO provider_friends(a, b) VALUES (?1, ?2), (?2, ?1) ON CONFLICT DO NOTHING"),
        insertProviderToken(db,
                            "INSERT INTO provider_tokens(token_hash, provider_user_id, scope, expires_at)"
                            " VALUES (?1, ?2, ?3, ?4)"),
        providerTokenUser(
            db,
            "SELECT u.id, u.name FROM provider_tokens t JOIN provider_users u ON u.id = t.provider_user_id"
            " WHERE t.token_hash = ?1 AND t.expires_at > ?2"),
        revokeProviderToken(db, "DELETE FROM provider_tokens WHERE token_hash = ?1"),
        insertDeviceCode(
            db,
            "INSERT INTO provider_device_codes(device_code_hash, user_code, scope, expires_at, interval_s,"
            " last_poll_at, status, provider_user_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
        deviceCode(db,
                   "SELECT user_code, scope, expires_at, interval_s, last_poll_at, status, provider_user_id"
                   " FROM provider_device_codes WHERE device_code_hash = ?1"),
        recordPoll(db,
                   "UPDATE provider_device_codes SET last_poll_at = ?2, interval_s = ?3 WHERE "
                   "device_code_hash = ?1"),
        userCodePending(db,
                        "SELECT 1 FROM provider_device_codes WHERE user_code = ?1 AND status = 0"
                        " AND expires_at > ?2"),
        decideUserCode(db,
                       "UPDATE provider_device_codes SET status = ?2, provider_user_id = ?3"
                       " WHERE user_code = ?1 AND status = 0 AND expires_at > ?4"),
        redeemDeviceCode(
            db, "UPDATE provider_device_codes SET status = 3 WHERE device_code_hash = ?1 AND status = 1") {}

  // BEGIN IMMEDIATE takes the write lock at the start, so waiting for another writer happens
  // before any step has run, not halfway through the transaction.
  Statement begin, commit, rollback;
  Statement deviceCredential, insertPlayer, insertCredential, player;
  // One expiry boundary holds for both sides: a session with expires_at 1000 is found at 999, and
  // at 1000 it is no longer found and may be deleted.
  Statement insertSession, dropOldSessions, dropExpiredSessions, sessionPlayer;
  Statement identityOwner, linkIdentity, renamePlayer, movePlayerCredentials, movePlayerSessions;
  // moveDeviceSessions matches by device only when device_id is not empty. Sessions made before
  // schema 2 all carry the empty id, and without that condition moving one of them would move
  // every such session, whoever owns it.
  Statement moveDeviceCredential, moveDeviceSessions, friends;
  // raiseBest writes only a strictly higher score, so equalling a best keeps the earlier time and
  // with it the better place among ties. addTotal stops at 2147483647: 2147483600 plus 100 is
  // stored as 2147483647. For an existing line, a total that adds nothing, or one already at the
  // cap, leaves the time alone too.
  Statement insertEvent, raiseBest, addTotal;
  // top and friendsTop order by score descending, then earlier updated_at, then player_id, so no
  // two lines of a board tie and the order is the same on every read. RankKey must sort in this
  // same way, or ranks from the trees and from SQL would disagree.
  Statement top, friendsTop, ownLine, boardLines, boardCount, boardExists;
  Statement allPlayers, allEvents;
  Statement providerUserByName, providerUserById, insertProviderUser, befriend;
  Statement insertProviderToken, providerTokenUser, revokeProviderToken;
  // These statements write device code states as numbers: 0 awaits a decision, 1 can be redeemed
  // and 3 has been redeemed. The values of DeviceCode::Status are therefore part of the file's
  // format and must not be renumbered.
  Statement insertDeviceCode, deviceCode, recordPoll, userCodePending, decideUserCode;
  Statement redeemDeviceCode;
};

namespace {

// A write transaction that rolls back unless committed, so a StoreError in the middle of a
// call leaves nothing half-done.
class Transaction {
 public:
  // If BEGIN fails, the constructor throws and the destructor never runs, so no rollback is tried
  // for a transaction that did not start.
  Transaction(Statement& begin, Statement& commit, Statement& rollback)
      : commit_(commit), rollback_(rollback) {
    Use(begin).Run();
  }
  // Steps the rollback directly, because Use::Step throws on failure and an exception leaving a
  // destructor would end the process. SQLite may already have rolled back by itself after some
  // errors; the complaint this then gives is ignored.
  ~Transaction() {
    if (!done_) {
      Use use(rollback_);
      sqlite3_step(rollback_.get());
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // done_ is set only after COMMIT succeeds, so a commit that fails, for instance on a busy file,
  // is still rolled back by the destructor.
  void Commit() {
    Use(commit_).Run();
    done_ = true;
  }

 private:
  Statement& commit_;
  Statement& rollback_;
  bool done_ = false;
};

// Expects the id, the display name and the 'FB' external id in that order, as the player, friends
// and allPlayers statements select them.
PlayerRecord ReadPlayer(const Use& use) { return PlayerRecord{use.Text(0), use.Text(1), use.Text(2)}; }

// Only these two codes mean that the content itself is bad. A lock, a missing permission or a full
// disk must not count, since a file judged damaged may be moved aside.
bool IsDamaged(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Opens the file with the check a clean stop leaves room for: its header and schema must read,
// which is what tells a file that is not a database. A run that stopped without closing leaves
// its log beside the file; then every page is checked (PRAGMA quick_check) before anything
// writes. Checking every page on every start grows with the file (1.5 s at 1,000,000 players).
Sqlite::DatabasePtr OpenServing(const std::string& path, int flags, bool checkAll, Sqlite::Failure& failure) {
  if (checkAll) return Sqlite::OpenChecked(path, flags, 5000, failure);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // Owned at once, because SQLite usually gives back a handle even when opening fails; it holds
  // the error text and still has to be closed.
  Sqlite::DatabasePtr db(raw);
  if (rc != SQLITE_OK) {
    const int code = db ? sqlite3_extended_errcode(db.get()) : rc;
    // The false says that the file is not known to be damaged: it could not be opened, which says
    // nothing about its content.
    failure = {code, false, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)};
    return nullptr;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), 5000);
  char* message = nullptr;
  // Opening alone does not read the file. This first query makes SQLite read the header and parse
  // the schema, so a file that is no database fails here and not at some later statement.
  rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const int code = sqlite3_extended_errcode(db.get());
    failure = {code, IsDamaged(code), message ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
    return nullptr;
  }
  return db;
}

// Whether a run left its write-ahead log behind: the last connection to close a file removes
// it, so a log found before opening means a run stopped without closing (or runs still).
bool LogLeftBehind(const std::string& path) {
  std::error_code ec;
  // With an error code, exists() answers false instead of throwing when the directory cannot be
  // examined, so the start goes on and opening the file reports the real problem.
  return path != SqliteStore::kMemory && std::filesystem::exists(path + "-wal", ec);
}

}  // namespace

// The statements of the connection a read uses, held for the length of the read.
struct SqliteStore::Reading {
  // Locals are destroyed in reverse order, so a Use declared after its Reading is reset while this
  // lock is still held. Keep that order in new readers; otherwise the next thread could step a
  // statement that is still being reset.
  std::unique_lock<std::mutex> lock;
  Statements* s;
};

// Uses the reading connection when there is one, so reads do not wait for a commit's sync under
// mutex_. A read-only or in-memory store has only the one connection and shares its mutex, so a
// caller must not already hold mutex_ here.
SqliteStore::Reading SqliteStore::Read() {
  if (readerS_) return Reading{std::unique_lock(readerMutex_), readerS_.get()};
  return Reading{std::unique_lock(mutex_), s_.get()};
}

SqliteStore::SqliteStore(const std::string& path, bool readOnly)
    : readOnly_(readOnly), ranks_(std::make_unique<std::map<std::string, RankIndex, std::less<>>>()) {
  struct Opened {
    Sqlite::DatabasePtr db;
  };
  // The inspect tools check every page: they never write, and an operator reading a file wants
  // to know it is sound.
  const bool checkAll = readOnly || LogLeftBehind(path);
  // Tells that a serving start had to check every page because of a log left behind. It stays
  // false for read-only stores, which check every page each time.
  checkedAfterUncleanStop_ = !readOnly && checkAll;
  // OpenStore calls this for the path it is to open, possibly again for a fresh file after a
  // damaged one was moved aside. A connection comes back only when it is fully set up and
  // migrated.
  auto connect = [readOnly, checkAll](const std::string& at,
                                      Sqlite::Failure& failure) -> std::unique_ptr<Opened> {
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    auto db = OpenServing(at, flags | SQLITE_OPEN_FULLMUTEX, checkAll, failure);
    if (!db) return nullptr;
    // A read-only connection skips the settings and the migrations, as they all write or matter
    // only to writers, and so it meets the file with whatever schema it has.
    if (!readOnly) {
      try {
        // WAL with a full sync makes each commit one append and one sync of the log.
        Exec(db.get(), "PRAGMA journal_mode=WAL", "setting WAL");
        Exec(db.get(), "PRAGMA synchronous=FULL", "setting synchronous");
        // SQLite leaves foreign keys unenforced unless each connection asks for them; without this
        // the REFERENCES clauses in the schema would have no effect.
        Exec(db.get(), "PRAGMA foreign_keys=ON", "setting foreign keys");
        Migrate(db.get());
      } catch (const StoreError& error) {
        // Failing to set up or migrate does not mark the file as unusable, so it is not taken for
        // damage. Keeping SQLITE_BUSY as the code lets the constructor report a busy store when
        // another process holds the file.
        failure = {error.busy() ? SQLITE_BUSY : SQLITE_ERROR, false, error.what()};
        return nullptr;
      }
    }
    return std::make_unique<Opened>(Opened{std::move(db)});
  };
  // A serving store never falls back to memory: its answered events must be on disk. The inspect
  // tools, which change nothing, leave even a damaged file alone.
  Sqlite::OpenReport report;
  auto opened = Sqlite::OpenStore<Opened>(path, connect, {!readOnly, false}, report);
  if (!opened) {
    const Sqlite::Failure& failure = report.failure;
    // The old file has already been moved but the new one did not open, so this case comes first:
    // the path in the message now names the fresh database, not the damaged one.
    if (!report.movedAsideTo.empty()) {
      throw StoreError("could not start a fresh database at " + path + ": " + report.problem, false);
    }
    if (failure.unusable && !readOnly) {
      throw StoreError(path + " is not a usable database (" + failure.text +
                           ") and could not be moved aside: " + report.problem,
                       false);
    }
    if (failure.unusable) throw StoreError(path + " is not a usable database: " + failure.text, false);
    throw StoreError("opening " + path + ": " + failure.text, IsBusy(failure.code));
  }
  movedAsideTo_ = report.movedAsideTo;
  // From here db_ is a plain owning pointer, and the statements prepared on it must be finalized
  // before it is closed.
  db_ = opened->db.release();
  s_ = std::make_unique<Statements>(db_);
  // An in-memory database belongs to the connection that made it, so a second connection would see
  // another, empty one. Read() then falls back to the writer.
  if (readOnly || path == kMemory) return;
  // The reading connection: the file is known sound and migrated by now.
  int rc = sqlite3_open_v2(path.c_str(), &readerDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) Fail(readerDb_, rc, "opening the reading connection");
    sqlite3_extended_result_codes(readerDb_, 1);
    sqlite3_busy_timeout(readerDb_, 5000);
    // Makes SQLite refuse writes on this connection, although its set of prepared statements
    // includes the writing ones.
    Exec(readerDb_, "PRAGMA query_only=ON", "setting the reader to read only");
    readerS_ = std::make_unique<Statements>(readerDb_);
  } catch (...) {
    sqlite3_close(readerDb_);
    s_.reset();
    sqlite3_close(db_);
    throw;
  }
}

// Statements are finalized before their connection, since sqlite3_close otherwise fails with
// SQLITE_BUSY and leaves it open. The write-ahead log would then stay beside the file, and the
// next start would take this for an unclean stop and check every page.
SqliteStore::~SqliteStore() {
  readerS_.reset();
  if (readerDb_) sqlite3_close(readerDb_);
  s_.reset();
  sqlite3_close(db_);
}

// An empty list means the database is sound. Otherwise it holds up to maxProblems findings, or the
// one error that kept the check from running.
std::vector<std::string> SqliteStore::FullCheck(const std::string& path, int maxProblems) {
  // Opened for writing (never created) and set to query only: a read-only connection cannot
  // remove the log when it closes last, and a log left behind would read as an unclean stop.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<std::string> problems;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    // The number bounds how many problems SQLite lists before it stops; zero or a negative
    // maxProblems is raised to 1 so that a damaged file still yields a finding.
    std::string sql = "PRAGMA integrity_check(" + std::to_string(std::max(1, maxProblems)) + ")";
    char* message = nullptr;
    // Called once for each result row. Returning 0 goes on to the next row; another value would
    // abort the check.
    rc = sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(columns > 0 && values[0] ? values[0]
                                                                                             : "");
          return 0;
        },
        &problems, &message);
    // A check that broke off replaces the findings gathered so far with its error, so a partial
    // list is never taken for a complete one.
    if (rc != SQLITE_OK) problems = {message ? message : sqlite3_errstr(rc)};
    sqlite3_free(message);
  } else {
    problems = {db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
  }
  sqlite3_close(db);
  // SQLite reports a sound database as the single row "ok", which is turned into the empty list
  // promised to callers.
  if (problems.size() == 1 && problems.front() == "ok") problems.clear();
  return problems;
}

void SqliteStore::Migrate(sqlite3* db) {
  constexpr int kCount = static_cast<int>(std::size(kMigrations));
  // Adding a migration without raising kSchemaVersion, or the reverse, stops the build.
  static_assert(kCount == kSchemaVersion);
  // Each pass runs one migration in its own transaction and then reads the version again. A new
  // file goes from 0 to 1, then 1 to 2, and the third pass finds 2 and returns. Because the
  // version is read under the write lock, two processes starting together cannot both run the same
  // entry.
  for (;;) {
    Exec(db, "BEGIN IMMEDIATE", "starting a migration");
    int version = 0;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
      version = sqlite3_column_int(read, 0);
    }
    sqlite3_finalize(read);
    // The transaction is ended before the version is judged, so the lock is released on both ways
    // out. A file from a newer server is refused, as this code cannot know what its schema means.
    if (version >= kCount) {
      Exec(db, "COMMIT", "ending the migrations");
      if (version > kCount) {
        throw StoreError("the database has schema " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(kCount),
                         false);
      }
      return;
    }
    // PRAGMA takes no bound parameters; the version is our own number, never input.
    std::string setVersion = "PRAGMA user_version=" + std::to_string(version + 1);
    try {
      // The entry and its number commit together. If the process stops in between, the file keeps
      // its old version and schema, and the next start runs the entry again from the beginning.
      Exec(db, kMigrations[version], "migrating to schema " + std::to_string(version + 1));
      Exec(db, setVersion.c_str(), "numbering the schema");
      Exec(db, "COMMIT", "committing a migration");
    } catch (...) {
      // Called directly and not through Exec, so a failing rollback cannot replace the error that
      // caused it.
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

// Off, a commit returns before the data is on disk, so a power loss can lose answered events or
// damage the file. The setting lasts for the writing connection until the next call. Holding
// mutex_ also keeps the change outside a transaction, where SQLite does not allow it.
void SqliteStore::SyncEachCommit(bool on) {
  std::lock_guard lock(mutex_);
  Exec(db_, on ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", "setting synchronous");
}

// Logs a device in, or registers it with a new player when its id is unknown. Lookup and inserts
// share one write transaction, so two first logins of the same device cannot both find it missing,
// and a failure leaves no player without a credential.
DeviceLogin SqliteStore::AuthenticateDevice(const std::string& deviceId, const Sha256Digest& secretHash,
                                            const std::string& displayName, std::int64_t now) {
  std::lock_guard lock(mutex_);
  Transaction transaction(s_->begin, s_->commit, s_->rollback);
  DeviceLogin login;
  std::string playerId;
  {
    Use use(s_->deviceCredential);
    if (use.Bind(1, deviceId).Step()) {
      const void* stored = sqlite3_column_blob(s_->deviceCredential.get(), 0);
      int size = sqlite3_column_bytes(s_->deviceCredential.get(), 0);
      // A constant-time comparison, so the answer's timing tells nothing about the stored hash.
      unsigned char differ = size == static_cast<int>(secretHash.size()) ? 0 : 1;
      // Differences are gathered over the whole digest with no early exit. A stored value of
      // another length has already set differ, and the bound on both sizes keeps the loop inside
      // the shorter one.
      for (int i = 0; i < size && i < static_cast<int>(secretHash.size()); ++i) {
        differ |= static_cast<const unsigned char*>(stored)[i] ^ secretHash[i];
      }
      if (differ != 0) {
        login.outcome = DeviceLogin::Outcome::WrongSecret;
        // Nothing was written, so the Transaction's rollback on return only releases the write
        // lock.
        return login;
      }
      playerId = use.Text(1);
    }
  }
  // Still empty only when the device had no credential row, since a wrong secret has returned
  // above.
  if (playerId.empty()) {
    playerId = NewRandomHex(12);
    Use(s_->insertPlayer).Bind(1, playerId).Bind(2, displayName).Bind(3, now).Run();
    Use(s_->insertCredential).Bind(1, deviceId).Bind(2, secretHash).Bind(3, playerId).Run();
    login.newPlayer = true;
  }
  Use use(s_->player);
  if (use.Bind(1, playerId).Step()) login.player = ReadPlayer(use);
  transaction.Commit();
  return login;
}

// Adds a session and keeps the player's number of them within maxLive. Expired ones go first, so
// they do not use up places.
void SqliteStore::AddSession(const Sha256Digest& tokenHash, const std::string& playerId, std::int64_t now,
                             std::int64_t expiresAt, int maxLive, const std::string& deviceId) {
  std::lock_guard lock(mutex_);
  Transaction transaction(s_->begin, s_->commit, s_->rollback);
  Use(s_->dropExpiredSessions).Bind(1, playerId).Bind(2, now).Run();
  Use(s_->insertSession)
      .Bind(1, tokenHash)
      .Bind(2, playerId)
      .Bind(3, now)
      .Bind(4, expiresAt)
      .Bind(5, deviceId)
      .Run();
  // Runs after the insert so that the new session is counted. With maxLive 5 and five live
  // sessions there are six for a moment, and the one that sorts last by newest created_at, then
  // token hash, is deleted.
  Use(s_->dropOldSessions).Bind(1, playerId).Bind(2, static_cast<std::int64_t>(maxLive)).Run();
  transaction.Commit();
}

std::optional<std::string> SqliteStore::SessionPlayer(const Sha256Digest& tokenHash, std::int64_t now) {
  Reading r = Read();
  Use use(r.s->sessionPlayer);
  if (!use.Bind(1, tokenHash).Bind(2, now).Step()) return std::nullopt;
  return use.Text(0);
}

std::optional<PlayerRecord> SqliteStore::Player(const std::string& playerId) {
  Reading r = Read();
  Use use(r.s->player);
  if (!use.Bind(1, playerId).Step()) return std::nullopt;
  return ReadPlayer(use);
}

// Lets a caller decide on identities and change them in one transaction. While `run` works, mutex_
// is held, so it must use only the steps it is given: calling another writing method of the store
// would lock the same mutex again and hang. An exception from `run` rolls everything back and
// leaves the name cache as it was.
void SqliteStore::InIdentityTransaction(const std::function<void(IdentitySteps&)>& run) {
  struct Steps final : IdentitySteps {
    explicit Steps(Statements& statements) : s(statements) {}
    // Gives the empty string when nobody has linked this identity. The lookups here use the
    // writing connection, so they see what earlier steps of the same transaction have changed.
    std::string IdentityOwner(const std::string& externalId) override {
      Use use(s.identityOwner);
      return use.Bind(1, externalId).Step() ? use.Text(0) : std::string();
    }
    std::optional<PlayerRecord> Player(const std::string& playerId) override {
      Use use(s.player);
      if (!use.Bind(1, playerId).Step()) return std::nullopt;
      return ReadPlayer(use);
    }
    void AddPlayer(const std::string& playerId, const std::string& displayName, std::int64_t now) override {
      Use(s.insertPlayer).Bind(1, playerId).Bind(2, displayName).Bind(3, now).Run();
    }
    // The schema allows an identity one player and a player one identity per provider, so linking
    // either a second time throws a StoreError.
    void LinkIdentity(const std::string& externalId, const std::string& playerId) override {
      Use(s.linkIdentity).Bind(1, externalId).Bind(2, playerId).Run();
    }
    void RenamePlayer(const std::string& playerId, const std::string& displayName) override {
      Use(s.renamePlayer).Bind(1, playerId).Bind(2, displayName).Run();
    }
    // Moves logins and live sessions together, so a token already handed out answers for the new
    // player at once. Scores and events stay with the old player.
    void MovePlayerDevices(const std::string& from, const std::string& to) override {
      Use(s.movePlayerCredentials).Bind(1, from).Bind(2, to).Run();
      Use(s.movePlayerSessions).Bind(1, from).Bind(2, to).Run();
    }
    // Finds the device through the session's row, then moves its credential and all of its
    // sessions, leaving the player's other devices alone. A session without a device id moves only
    // itself.
    void MoveSessionDevice(const Sha256Digest& sessionTokenHash, const std::string& to) override {
      Use(s.moveDeviceCredential).Bind(1, sessionTokenHash).Bind(2, to).Run();
      Use(s.moveDeviceSessions).Bind(1, sessionTokenHash).Bind(2, to).Run();
    }
    Statements& s;
  };
  std::lock_guard lock(mutex_);
  Transaction transaction(s_->begin, s_->commit, s_->rollback);
  Steps steps(*s_);
  run(steps);
  transaction.Commit();
  // Names and identities may have changed: lines served from the rank indexes read them again.
  std::lock_guard ranks(ranksMutex_);
  // Done after the commit and under ranksMutex_. The generation also stops a LinesFromIndex that
  // is reading names at this moment from putting old ones back, and the version moves because
  // board lines show names.
  names_.clear();
  ++namesGeneration_;
  ++boardsVersion_;
}

// Joins through the friend pairs to players who have linked the matching identity, so a friend at
// the provider who has no player here is left out, and a player without a linked identity gets an
// empty list.
std::vector<PlayerRecord> SqliteStore::Friends(const std::string& playerId) {
  Reading r = Read();
  std::vector<PlayerRecord> friends;
  Use use(r.s->friends);
  use.Bind(1, playerId);
  while (use.Step()) friends.push_back(ReadPlayer(use));
  return friends;
}

// Needs mutex_ held by the caller. It loads the board when it is not there yet; a board without
// scores gets an empty tree, so later events find it and keep it up to date.
SqliteStore::RankIndex& SqliteStore::RankIndexLocked(const std::string& board) {
  {
    std::lock_guard ranks(ranksMutex_);
    auto it = ranks_->find(board);
    if (it != ranks_->end()) return it->second;
  }
  // Read with only the writer's mutex held: no commit can run meanwhile, so nothing is missed.
  RankIndex index;
  Use use(s_->boardLines);
  use.Bind(1, board);
  while (use.Step()) index.lines.insert(RankKey{use.Int(0), use.Int(1), use.Text(2)});
  std::lock_guard ranks(ranksMutex_);
  // The reference stays valid after the lock is released, because map nodes do not move when other
  // boards are added.
  return (*ranks_)[board] = std::move(index);
}

// Looks under ranksMutex_ first, so a loaded board never waits for the writer. That lock is
// dropped before mutex_ is taken, to keep the lock order, and RankIndexLocked looks again because
// another thread may have loaded the board in between.
void SqliteStore::EnsureRankIndex(const std::string& board) {
  {
    std::lock_guard ranks(ranksMutex_);
    if (ranks_->contains(board)) return;
  }
  std::lock_guard lock(mutex_);
  RankIndexLocked(board);
}

// Gives up to `count` lines from the 1-based rank `first`. `lock` must hold ranksMutex_ on entry
// and holds it again on return, though it may be released in between; the caller must also keep
// the Reading that `reading` belongs to.
std::vector<BoardLine> SqliteStore::LinesFromIndex(const std::string& board, std::int64_t first, int count,
                                                   Statements& reading, std::unique_lock<std::mutex>& lock) {
  std::vector<BoardLine> lines;
  auto found = ranks_->find(board);
  if (found == ranks_->end() || first < 1 || count <= 0) return lines;
  const auto& tree = found->second.lines;
  if (static_cast<std::size_t>(first - 1) >= tree.size()) return lines;
  std::vector<std::size_t> missing;
  // Positions in the tree count from 0 and ranks from 1: first 5 starts at position 4, and the
  // lines get ranks 5, 6, 7 and so on.
  for (auto it = tree.find_by_order(static_cast<std::size_t>(first - 1));
       it != tree.end() && static_cast<int>(lines.size()) < count; ++it) {
    BoardLine line;
    line.rank = first + static_cast<std::int64_t>(lines.size());
    line.score = it->score;
    line.updatedAt = it->updatedAt;
    line.player.id = it->playerId;
    if (auto name = names_.find(it->playerId); name != names_.end()) {
      line.player = name->second;
    } else {
      missing.push_back(lines.size());
    }
    lines.push_back(std::move(line));
  }
  if (missing.empty()) return lines;
  // Names not cached yet are read without the index's mutex, and kept only when no identity
  // transaction committed meanwhile.
  const std::uint64_t generation = namesGeneration_;
  // The database reads happen without ranksMutex_, so event commits can go on updating the trees.
  // The tree must not be touched after this point; the scores and ids needed have already been
  // copied into `lines`.
  lock.unlock();
  for (std::size_t at : missing) {
    Use use(reading.player);
    if (use.Bind(1, lines[at].player.id).Step()) lines[at].player = ReadPlayer(use);
  }
  lock.lock();
  // If an identity transaction has finished since the unlock, the names just read may be older
  // than its changes. They still go into this answer but not into the cache, where they would
  // last.
  if (generation == namesGeneration_) {
    // Around-me reads anywhere on a board; the cache keeps what is read often and stays bounded.
    if (names_.size() > 100'000) names_.clear();
    for (std::size_t at : missing) names_[lines[at].player.id] = lines[at].player;
  }
  return lines;
}

// Compares a line with its state before the event and records a change only if its key moved.
// Rereading the row leaves the rules of raiseBest and addTotal to SQL alone: a score below the
// player's best shows up here as no change.
void SqliteStore::NoteChangeLocked(const std::string& board, const std::string& playerId,
                                   const std::optional<BoardLine>& before, std::vector<RankChange>& changes) {
  Use use(s_->ownLine);
  if (!use.Bind(1, board).Bind(2, playerId).Step()) return;
  BoardLine after = ReadLine(use, 0);
  if (before && before->score == after.score && before->updatedAt == after.updatedAt) return;
  RankChange change{board, std::nullopt, RankKey{after.score, after.updatedAt, playerId}};
  if (before) change.before = RankKey{before->score, before->updatedAt, playerId};
  changes.push_back(std::move(change));
}

// Applies one event inside the group's transaction and returns whether it counted. Needs mutex_,
// which also makes reading ranks_ here sound without ranksMutex_, since its changes need both.
bool SqliteStore::ApplyEventLocked(GroupCommit::Item& item, std::vector<RankChange>& changes) {
  const ScoreEvent& event = *item.event;
  const std::int64_t now = item.now;
  const std::string categoryBoard = std::string("CategoryLeaderboard.category.") + event.category;
  const std::string totalBoard = "quizRankingsTotal";
  auto exists = [&](const std::string& board) { return Use(s_->boardExists).Bind(1, board).Step(); };
  // Only an event that would open a new category board can be refused, and a maximum of 0 or less
  // turns the limit off. This comes before the first write, so a refused event leaves no trace
  // while the rest of its group commits.
  if (event.maxCategoryBoards > 0 && !exists(categoryBoard)) {
    Use count(s_->boardCount);
    count.Step();
    // The total board is stored in the same table but does not count as a category: with 64
    // categories and the total the query gives 65, which becomes 64 and reaches a maximum of 64.
    std::int64_t categoryBoards = count.Int(0) - (exists(totalBoard) ? 1 : 0);
    if (categoryBoards >= event.maxCategoryBoards) {
      item.refused = true;
      return false;
    }
  }
  // A repeat, also one inside the same group, inserts no event row and so changes nothing.
  {
    Use use(s_->insertEvent);
    use.Bind(1, event.playerId).Bind(2, event.eventId).Bind(3, event.category).Bind(4, event.score);
    use.Bind(5, event.totalScore).Bind(6, now).Run();
    // ON CONFLICT DO NOTHING changes no row when this player has already sent this event id, so a
    // client may resend after a lost answer without being counted twice.
    if (use.Changes() == 0) return false;
  }
  // Must run before the score updates, because they overwrite the old score and time, and the tree
  // can only remove a line by its exact old key. For a board that is not loaded the query is
  // skipped, as loading it later reads the new state anyway.
  auto lineBefore = [&](const std::string& board) -> std::optional<BoardLine> {
    if (!ranks_->contains(board)) return std::nullopt;
    Use use(s_->ownLine);
    if (!use.Bind(1, board).Bind(2, event.playerId).Step()) return std::nullopt;
    return ReadLine(use, 0);
  };
  auto categoryBefore = lineBefore(categoryBoard);
  auto totalBefore = lineBefore(totalBoard);
  Use(s_->raiseBest).Bind(1, categoryBoard).Bind(2, event.playerId).Bind(3, event.score).Bind(4, now).Run();
  {
    // The total grows with each counted event, while the category board keeps only the best score,
    // so the two take different values from the event.
    Use use(s_->addTotal);
    use.Bind(1, std::string_view(totalBoard)).Bind(2, event.playerId).Bind(3, event.totalScore);
    use.Bind(4, now).Run();
  }
  if (ranks_->contains(categoryBoard))
    NoteChangeLocked(categoryBoard, event.playerId, categoryBefore, changes);
  if (ranks_->contains(totalBoard)) NoteChangeLocked(totalBoard, event.playerId, totalBefore, changes);
  return true;
}

// Hands the event to the group commit and waits for its outcome; true means counted, false a
// repeat. Events in one group share a transaction and so a single sync to disk. If one of them
// fails with a StoreError, the whole group is rolled back.
bool SqliteStore::SubmitScore(const ScoreEvent& event, std::int64_t now) {
  GroupCommit::Item mine = events_.Submit(event, now, [this](const std::vector<GroupCommit::Item*>& group) {
    std::lock_guard lock(mutex_);
    std::vector<RankChange> changes;
    Transaction transaction(s_->begin, s_->commit, s_->rollback);
    for (GroupCommit::Item* item : group) item->counted = ApplyEventLocked(*item, changes);
    transaction.Commit();
    // Only what committed reaches the rank indexes, in the order it happened.
    std::lock_guard ranks(ranksMutex_);
    if (!changes.empty()) ++boardsVersion_;
    // Order matters when a player has several events in one group: best scores 10, 20 and 30 give
    // the changes 10 to 20 and 20 to 30, and the second can only erase the key that the first
    // inserted.
    for (const RankChange& change : changes) {
      auto& lines = (*ranks_)[change.board].lines;
      if (change.before) lines.erase(*change.before);
      lines.insert(change.after);
    }
  });
  // The refusal is carried in the item and thrown only here, because an exception inside the
  // group's callback would roll back the other players' events.
  if (mine.refused) throw BoardLimitReached();
  return mine.counted;
}

// One counter serves all boards, so the name is not used and a new version for one board is a new
// version for every board.
std::optional<GameStore::BoardVersion> SqliteStore::VersionOf(const std::string&) {
  // A read-only store's file is written by others.
  if (readOnly_) return std::nullopt;
  std::lock_guard ranks(ranksMutex_);
  return BoardVersion{static_cast<std::int64_t>(boardsVersion_), 0};
}

std::vector<BoardLine> SqliteStore::Top(const std::string& board, int count) {
  // The tools read whole boards from a file another process may be writing: from SQL.
  if (readOnly_) {
    Reading r = Read();
    std::vector<BoardLine> lines;
    Use use(r.s->top);
    use.Bind(1, board).Bind(2, static_cast<std::int64_t>(count)).Bind(3, std::int64_t{0});
    while (use.Step()) lines.push_back(ReadLine(use, static_cast<std::int64_t>(lines.size()) + 1));
    return lines;
  }
  // Must come before Read(): it may lock mutex_, and in a store without a reading connection
  // Read() holds that same mutex, so the reverse order would hang.
  EnsureRankIndex(board);
  Reading r = Read();
  std::unique_lock ranks(ranksMutex_);
  return LinesFromIndex(board, 1, count, *r.s, ranks);
}

// The ranks are positions among the player and their friends, not places on the whole board. The
// player is included even without a linked identity, but like anyone else only when within the
// first `count` lines.
std::vector<BoardLine> SqliteStore::FriendsTop(const std::string& board, const std::string& playerId,
                                               int count) {
  Reading r = Read();
  std::vector<BoardLine> lines;
  Use use(r.s->friendsTop);
  use.Bind(1, board).Bind(2, playerId).Bind(3, static_cast<std::int64_t>(count));
  while (use.Step()) lines.push_back(ReadLine(use, static_cast<std::int64_t>(lines.size()) + 1));
  return lines;
}

std::optional<BoardLine> SqliteStore::OwnLineLocked(const std::string& board, const std::string& playerId) {
  // Called with the writer's mutex held, so the index is loaded here when it is not yet.
  BoardLine line;
  {
    Use use(s_->ownLine);
    if (!use.Bind(1, board).Bind(2, playerId).Step()) return std::nullopt;
    line = ReadLine(use, 0);
  }
  // The Use above has ended by now. RankIndexLocked takes and releases ranksMutex_ itself, so the
  // lock below comes after it.
  RankIndex& index = RankIndexLocked(board);
  std::lock_guard ranks(ranksMutex_);
  // order_of_key counts the lines strictly ahead: none gives rank 1, three give rank 4.
  line.rank =
      static_cast<std::int64_t>(index.lines.order_of_key(RankKey{line.score, line.updatedAt, playerId})) + 1;
  return line;
}

// Takes the line from the database and its rank from the tree. A player without a score on the
// board gives none.
std::optional<BoardLine> SqliteStore::OwnLine(const std::string& board, const std::string& playerId) {
  if (readOnly_) {
    std::lock_guard lock(mutex_);
    return OwnLineLocked(board, playerId);
  }
  EnsureRankIndex(board);
  Reading r = Read();
  BoardLine line;
  {
    Use use(r.s->ownLine);
    if (!use.Bind(1, board).Bind(2, playerId).Step()) return std::nullopt;
    line = ReadLine(use, 0);
  }
  // The line read is the last committed; the index has every committed change but perhaps the
  // newest group's, which reaches it just after its commit. Its rank counts the lines ahead of
  // this one either way.
  std::lock_guard ranks(ranksMutex_);
  // The entry is there because EnsureRankIndex has run, and a loaded board is not removed again.
  const RankIndex& index = ranks_->find(board)->second;
  line.rank =
      static_cast<std::int64_t>(index.lines.order_of_key(RankKey{line.score, line.updatedAt, playerId})) + 1;
  return line;
}

// Gives up to `count` lines on each side of the player, cut at the top of the board. For rank 10
// and count 5 that is first 5 and length 11, ranks 5 to 15; for rank 3 it is first 1 and length 8,
// ranks 1 to 8. A player without a line gives an empty list.
std::vector<BoardLine> SqliteStore::AroundPlayer(const std::string& board, const std::string& playerId,
                                                 int count) {
  auto own = OwnLine(board, playerId);
  if (!own) return {};
  std::int64_t first = std::max<std::int64_t>(1, own->rank - count);
  const auto length = static_cast<int>(own->rank + count - first + 1);
  if (readOnly_) {
    Reading r = Read();
    std::vector<BoardLine> lines;
    Use use(r.s->top);
    // OFFSET is the number of lines skipped, one less than the first rank.
    use.Bind(1, board).Bind(2, static_cast<std::int64_t>(length)).Bind(3, first - 1);
    while (use.Step()) lines.push_back(ReadLine(use, first + static_cast<std::int64_t>(lines.size())));
    return lines;
  }
  Reading r = Read();
  std::unique_lock ranks(ranksMutex_);
  return LinesFromIndex(board, first, length, *r.s, ranks);
}

// Counts every board that has a score, the total board included. A count always gives one row, so
// the step's answer needs no check.
int SqliteStore::BoardCount() {
  Reading r = Read();
  Use use(r.s->boardCount);
  use.Step();
  return static_cast<int>(use.Int(0));
}

// A board exists once someone has a score on it; there is no separate list of boards.
bool SqliteStore::BoardExists(const std::string& board) {
  Reading r = Read();
  Use use(r.s->boardExists);
  return use.Bind(1, board).Step();
}

std::vector<PlayerRecord> SqliteStore::AllPlayers() {
  Reading r = Read();
  std::vector<PlayerRecord> players;
  Use use(r.s->allPlayers);
  while (use.Step()) players.push_back(ReadPlayer(use));
  return players;
}

// Gives the events in order of arrival, with player and event id settling equal times, so repeated
// reads of an unchanged file list them alike. The whole table is held in memory at once.
std::vector<EventRecord> SqliteStore::AllEvents() {
  Reading r = Read();
  std::vector<EventRecord> events;
  Use use(r.s->allEvents);
  while (use.Step()) events.push_back(EventRecord{use.Text(0), use.Text(1), use.Text(2), use.Int(3)});
  return events;
}

// Names compare without regard to ASCII case, as the column's NOCASE collation says, so asking for
// "RED" finds "red" and returns the stored spelling. An unknown name gives an empty user unless
// `create` is set. mutex_ covers both lookup and insert, so two threads cannot create the same
// name.
ProviderUser SqliteStore::ProviderUserByName(const std::string& name, bool create) {
  std::lock_guard lock(mutex_);
  {
    Use use(s_->providerUserByName);
    if (use.Bind(1, name).Step()) return ProviderUser{use.Text(0), use.Text(1)};
  }
  if (!create) return {};
  ProviderUser user{NewRandomHex(8), name};
  Use(s_->insertProviderUser).Bind(1, user.id).Bind(2, user.name).Run();
  return user;
}

std::optional<ProviderUser> SqliteStore::ProviderUserById(const std::string& id) {
  Reading r = Read();
  Use use(r.s->providerUserById);
  if (!use.Bind(1, id).Step()) return std::nullopt;
  return ProviderUser{use.Text(0), use.Text(1)};
}

// Stores the pair in both directions, so the friend queries need to look up only one side.
// Repeating it changes nothing.
void SqliteStore::Befriend(const std::string& providerIdA, const std::string& providerIdB) {
  std::lock_guard lock(mutex_);
  Use(s_->befriend).Bind(1, providerIdA).Bind(2, providerIdB).Run();
}

void SqliteStore::AddProviderToken(const Sha256Digest& tokenHash, const std::string& providerUserId,
                                   const std::string& scope, std::int64_t expiresAt) {
  std::lock_guard lock(mutex_);
  Use(s_->insertProviderToken)
      .Bind(1, tokenHash)
      .Bind(2, providerUserId)
      .Bind(3, scope)
      .Bind(4, expiresAt)
      .Run();
}

// The join gives a user only while the token is unexpired and its user exists; expires_at itself
// is already too late.
std::optional<ProviderUser> SqliteStore::ProviderTokenUser(const Sha256Digest& tokenHash, std::int64_t now) {
  Reading r = Read();
  Use use(r.s->providerTokenUser);
  if (!use.Bind(1, tokenHash).Bind(2, now).Step()) return std::nullopt;
  return ProviderUser{use.Text(0), use.Text(1)};
}

// Revoking a token that is unknown or already gone deletes no row and is not an error.
void SqliteStore::RevokeProviderToken(const Sha256Digest& tokenHash) {
  std::lock_guard lock(mutex_);
  Use(s_->revokeProviderToken).Bind(1, tokenHash).Run();
}

// Both the hash and the user code are unique in the table, so a clash with a stored code throws a
// StoreError instead of replacing it.
void SqliteStore::AddDeviceCode(const Sha256Digest& deviceCodeHash, const DeviceCode& code) {
  std::lock_guard lock(mutex_);
  Use use(s_->insertDeviceCode);
  use.Bind(1, deviceCodeHash).Bind(2, code.userCode).Bind(3, code.scope).Bind(4, code.expiresAt);
  use.Bind(5, code.intervalSeconds).Bind(6, code.lastPollAt).Bind(7, static_cast<std::int64_t>(code.status));
  use.Bind(8, code.providerUserId).Run();
}

// Returns the row whatever its status or expiry, so the caller has to look at both.
std::optional<DeviceCode> SqliteStore::DeviceCodeByHash(const Sha256Digest& deviceCodeHash) {
  Reading r = Read();
  Use use(r.s->deviceCode);
  if (!use.Bind(1, deviceCodeHash).Step()) return std::nullopt;
  DeviceCode code;
  code.userCode = use.Text(0);
  code.scope = use.Text(1);
  code.expiresAt = use.Int(2);
  code.intervalSeconds = use.Int(3);
  code.lastPollAt = use.Int(4);
  code.status = static_cast<DeviceCode::Status>(use.Int(5));
  code.providerUserId = use.Text(6);
  return code;
}

// The interval is stored with the time of the poll, so it can be changed for one code without
// affecting the others.
void SqliteStore::RecordPoll(const Sha256Digest& deviceCodeHash, std::int64_t now,
                             std::int64_t intervalSeconds) {
  std::lock_guard lock(mutex_);
  Use(s_->recordPoll).Bind(1, deviceCodeHash).Bind(2, now).Bind(3, intervalSeconds).Run();
}

bool SqliteStore::UserCodePending(const std::string& userCode, std::int64_t now) {
  Reading r = Read();
  Use use(r.s->userCodePending);
  return use.Bind(1, userCode).Bind(2, now).Step();
}

// The update applies only to a code still undecided and unexpired, so of two decisions the first
// one stands and the second gets false. An unknown or expired code also gives false.
bool SqliteStore::DecideUserCode(const std::string& userCode, bool approve, const std::string& providerUserId,
                                 std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto status =
      static_cast<std::int64_t>(approve ? DeviceCode::Status::Approved : DeviceCode::Status::Denied);
  Use use(s_->decideUserCode);
  use.Bind(1, userCode).Bind(2, status).Bind(3, providerUserId).Bind(4, now).Run();
  return use.Changes() == 1;
}

// Moves the code from approved to redeemed in a single update, so when two requests redeem the
// same code only one sees a changed row and gets true.
bool SqliteStore::RedeemDeviceCode(const Sha256Digest& deviceCodeHash) {
  std::lock_guard lock(mutex_);
  Use use(s_->redeemDeviceCode);
  use.Bind(1, deviceCodeHash).Run();
  return use.Changes() == 1;
}

}  // namespace Velorin::Server
