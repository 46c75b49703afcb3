/*
 * Keeps the game's players, sessions, identities, scores and provider records in PostgreSQL, which
 * several server processes may share. The constructor fills a pool of connections and migrates the
 * schema on the first. A data call borrows a connection through Lease, which reconnects a dead
 * one, and runs statements that Connect prepared by name; writes that belong together go inside a
 * Transaction. Ranks are counted in memory by a RankIndex per board, which follows the scores
 * table by its change numbers. Helpers taking a Connection* work on the caller's lease, since a
 * thread that leases twice could wait forever on an empty pool.
 */
#include "postgres_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "rank_key.h"

namespace Velorin::Server {
namespace {

// Migration N takes the database from version N-1 to N; shipped entries never change.
constexpr const char* kMigrations[] = {
    "CREATE TABLE players(id TEXT PRIMARY KEY, display_name TEXT NOT NULL, created_at BIGINT NOT NULL);"
    "CREATE TABLE device_credentials(device_id TEXT PRIMARY KEY, secret_hash BYTEA NOT NULL,"
    " player_id TEXT NOT NULL REFERENCES players(id));"
    "CREATE INDEX device_credentials_player ON device_credentials(player_id);"
    "CREATE TABLE sessions(token_hash BYTEA PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),"
    " created_at BIGINT NOT NULL, expires_at BIGINT NOT NULL);"
    "CREATE INDEX sessions_player ON sessions(player_id, created_at);"
    "CREATE TABLE external_ids(provider_key TEXT NOT NULL, external_id TEXT NOT NULL,"
    " player_id TEXT NOT NULL REFERENCES players(id), PRIMARY KEY(provider_key, external_id),"
    " UNIQUE(player_id, provider_key));"
    "CREATE TABLE scores(board TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
    " score BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY(board, player_id));"
    "CREATE INDEX scores_rank ON scores(board, score DESC, updated_at, player_id);"
    "CREATE TABLE events(player_id TEXT NOT NULL REFERENCES players(id), event_id TEXT NOT NULL,"
    " category TEXT NOT NULL, score BIGINT NOT NULL, total_score BIGINT NOT NULL,"
    " received_at BIGINT NOT NULL, PRIMARY KEY(player_id, event_id));"
    "CREATE TABLE provider_users(id TEXT PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE UNIQUE INDEX provider_users_name ON provider_users(lower(name));"
    "CREATE TABLE provider_friends(a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY(a, b));"
    "CREATE TABLE provider_device_codes(device_code_hash BYTEA PRIMARY KEY, user_code TEXT NOT NULL UNIQUE,"
    " scope TEXT NOT NULL, expires_at BIGINT NOT NULL, interval_s BIGINT NOT NULL, last_poll_at BIGINT NOT "
    "NULL,"
    " status INTEGER NOT NULL, provider_user_id TEXT NOT NULL);"
    "CREATE TABLE provider_tokens(token_hash BYTEA PRIMARY KEY, provider_user_id TEXT NOT NULL,"
    " scope TEXT NOT NULL, expires_at BIGINT NOT NULL);",
    // 2: a session names the device it was made for, so a device can move to another player.
    "ALTER TABLE sessions ADD COLUMN device_id TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX sessions_device ON sessions(device_id);",
    // 3: every change to a board line is numbered, so each process's rank indexes can read
    // only what changed since they last looked.
    "CREATE SEQUENCE score_changes;"
    "ALTER TABLE scores ADD COLUMN change BIGINT NOT NULL DEFAULT nextval('score_changes');"
    "CREATE INDEX scores_changes ON scores(board, change);"
    "CREATE TABLE identity_changes(count BIGINT NOT NULL);"
    "INSERT INTO identity_changes(count) VALUES (0);",
};

// The columns every board query gives, in this order.
#define VELORIN_PG_LINE_COLUMNS                                                     \
  "s.player_id, p.display_name, COALESCE((SELECT e.external_id FROM external_ids e" \
  " WHERE e.player_id = s.player_id AND e.provider_key = 'FB'), ''), s.score, s.updated_at"

// The name is the link between the two uses: Connect prepares the SQL under it and Connection::Run
// executes by it. A name that is not in the table fails at run time, not at compile time.
struct StatementText {
  const char* name;
  const char* sql;
};

// Callers depend on positions: $1, $2 and so on follow the order of the list given to Run, and the
// selected columns are read by index. Reordering either side means changing both. Every entry is
// prepared on every connection, so an entry that does not fit the schema stops the store from
// opening.
constexpr StatementText kStatements[] = {
    {"begin", "BEGIN"},
    {"commit", "COMMIT"},
    {"rollback", "ROLLBACK"},
    {"deviceCredential", "SELECT secret_hash = $2, player_id FROM device_credentials WHERE device_id = $1"},
    {"insertPlayer", "INSERT INTO players(id, display_name, created_at) VALUES ($1, $2, $3)"},
    {"insertCredential",
     "INSERT INTO device_credentials(device_id, secret_hash, player_id) VALUES ($1, $2, $3)"},
    {"player",
     "SELECT p.id, p.display_name, COALESCE(e.external_id, '') FROM players p LEFT JOIN external_ids e"
     " ON e.player_id = p.id AND e.provider_key = 'FB' WHERE p.id = $1"},
    {"insertSession",
     "INSERT INTO sessions(token_hash, player_id, created_at, expires_at, device_id) VALUES ($1, $2, $3, $4, "
     "$5)"},
    {"dropOldSessions",
     "DELETE FROM sessions WHERE player_id = $1 AND token_hash NOT IN (SELECT token_hash FROM sessions"
     " WHERE player_id = $1 ORDER BY created_at DESC, token_hash LIMIT $2)"},
    {"dropExpiredSessions", "DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2"},
    {"sessionPlayer", "SELECT player_id FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
    {"identityOwner", "SELECT player_id FROM external_ids WHERE provider_key = 'FB' AND external_id = $1"},
    {"linkIdentity", "INSERT INTO external_ids(provider_key, external_id, player_id) VALUES ('FB', $1, $2)"},
    {"renamePlayer", "UPDATE players SET display_name = $2 WHERE id = $1"},
    {"movePlayerCredentials", "UPDATE device_credentials SET player_id = $2 WHERE player_id = $1"},
    {"movePlayerSessions", "UPDATE sessions SET player_id = $2 WHERE player_id = $1"},
    {"moveDeviceCredential",
     "UPDATE device_credentials SET player_id = $2 WHERE device_id ="
     " (SELECT device_id FROM sessions WHERE token_hash = $1)"},
    {"moveDeviceSessions",
     "UPDATE sessions SET player_id = $2 WHERE token_hash = $1 OR (device_id <> '' AND"
     " device_id = (SELECT device_id FROM sessions WHERE token_hash = $1))"},
    {"friends",
     "SELECT p.id, p.display_name, other.external_id FROM external_ids mine"
     " JOIN provider_friends f ON f.a = mine.external_id"
     " JOIN external_ids other ON other.provider_key = 'FB' AND other.external_id = f.b"
     " JOIN players p ON p.id = other.player_id"
     " WHERE mine.player_id = $1 AND mine.provider_key = 'FB' ORDER BY p.id"},
    {"insertEvent",
     "INSERT INTO events(player_id, event_id, category, score, total_score, received_at)"
     " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING"},
    {"raiseBest",
     "INSERT INTO scores(board, player_id, score, updated_at) VALUES ($1, $2, $3, $4)"
     " ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at,"
     " change = nextval('score_changes') WHERE excluded.score > scores.score"},
    {"addTotal",
     "INSERT INTO scores(board, player_id, score, updated_at) VALUES ($1, $2, LEAST($3::BIGINT, 2147483647), "
     "$4)"
     " ON CONFLICT(board, player_id) DO UPDATE SET score = LEAST(scores.score + excluded.score, 2147483647),"
     " updated_at = excluded.updated_at, change = nextval('score_changes')"
     " WHERE excluded.score > 0 AND scores.score < 2147483647"},
    {"top", "SELECT " VELORIN_PG_LINE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id"
            " WHERE s.board = $1 ORDER BY s.score DESC, s.updated_at, s.player_id LIMIT $2"},
    // The player's line (side 0) and up to $3 lines on each side of it in rank order (-1 ahead,
    // 1 behind), each run read from the rank index by key: equal scores by (updated_at,
    // player_id), then the higher or lower scores. No row when the player has no line.
    {"around",
     "WITH me AS (SELECT score, updated_at FROM scores WHERE board = $1 AND player_id = $2)"
     " SELECT " VELORIN_PG_LINE_COLUMNS ", s.side FROM ("
     " (SELECT 0 AS side, $2 AS player_id, score, updated_at FROM me)"
     " UNION ALL (SELECT -1, player_id, score, updated_at FROM scores WHERE board = $1"
     "  AND score = (SELECT score FROM me) AND (updated_at, player_id) < ((SELECT updated_at FROM me), $2)"
     "  ORDER BY updated_at DESC, player_id DESC LIMIT $3)"
     " UNION ALL (SELECT -1, player_id, score, updated_at FROM scores WHERE board = $1"
     "  AND score > (SELECT score FROM me) ORDER BY score, updated_at DESC, player_id DESC LIMIT $3)"
     " UNION ALL (SELECT 1, player_id, score, updated_at FROM scores WHERE board = $1"
     "  AND score = (SELECT score FROM me) AND (updated_at, player_id) > ((SELECT updated_at FROM me), $2)"
     "  ORDER BY updated_at, player_id LIMIT $3)"
     " UNION ALL (SELECT 1, player_id, score, updated_at FROM scores WHERE board = $1"
     "  AND score < (SELECT score FROM me) ORDER BY score DESC, updated_at, player_id LIMIT $3)"
     ") s JOIN players p ON p.id = s.player_id"},
    {"friendsTop",
     "SELECT " VELORIN_PG_LINE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id"
     " WHERE s.board = $1 AND (s.player_id = $2 OR s.player_id IN ("
     "  SELECT other.player_id FROM external_ids mine JOIN provider_friends f ON f.a = mine.external_id"
     "  JOIN external_ids other ON other.provider_key = 'FB' AND other.external_id = f.b"
     "  WHERE mine.player_id = $2 AND mine.provider_key = 'FB'))"
     " ORDER BY s.score DESC, s.updated_at, s.player_id LIMIT $3"},
    {"ownLine", "SELECT " VELORIN_PG_LINE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id"
                " WHERE s.board = $1 AND s.player_id = $2"},
    {"boardLines", "SELECT score, updated_at, player_id, change FROM scores WHERE board = $1"},
    {"boardChanges",
     "SELECT score, updated_at, player_id, change FROM scores WHERE board = $1 AND change > $2 ORDER BY "
     "change"},
    {"boards", "SELECT DISTINCT board FROM scores"},
    {"eventsLock", "SELECT pg_advisory_xact_lock(8472)"},
    {"boardVersion",
     "SELECT COALESCE((SELECT max(change) FROM scores WHERE board = $1), 0), (SELECT max(count) FROM"
     " identity_changes)"},
    {"countIdentityChange", "UPDATE identity_changes SET count = count + 1"},
    {"boardCount", "SELECT count(DISTINCT board) FROM scores"},
    {"boardExists", "SELECT 1 FROM scores WHERE board = $1 LIMIT 1"},
    {"boardLock", "SELECT pg_advisory_xact_lock(8471)"},
    {"allPlayers",
     "SELECT p.id, p.display_name, COALESCE(e.external_id, '') FROM players p LEFT JOIN external_ids e"
     " ON e.player_id = p.id AND e.provider_key = 'FB' ORDER BY p.created_at, p.id"},
    {"allEvents",
     "SELECT player_id, event_id, category, score FROM events ORDER BY received_at, player_id, event_id"},
    {"providerUserByName", "SELECT id, name FROM provider_users WHERE lower(name) = lower($1)"},
    {"providerUserById", "SELECT id, name FROM provider_users WHERE id = $1"},
    {"insertProviderUser", "INSERT INTO provider_users(id, name) VALUES ($1, $2) ON CONFLICT DO NOTHING"},
    {"befriend", "INSERT INTO provider_friends(a, b) VALUES ($1, $2), ($2, $1) ON CONFLICT DO NOTHING"},
    {"insertProviderToken",
     "INSERT INTO provider_tokens(token_hash, provider_user_id, scope, expires_at) VALUES ($1, $2, $3, $4)"},
    {"providerTokenUser",
     "SELECT u.id, u.name FROM provider_tokens t JOIN provider_users u ON u.id = t.provider_user_id"
     " WHERE t.token_hash = $1 AND t.expires_at > $2"},
    {"revokeProviderToken", "DELETE FROM provider_tokens WHERE token_hash = $1"},
    {"insertDeviceCode",
     "INSERT INTO provider_device_codes(device_code_hash, user_code, scope, expires_at, interval_s, "
     "last_poll_at,"
     " status, provider_user_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"},
    {"deviceCode",
     "SELECT user_code, scope, expires_at, interval_s, last_poll_at, status, provider_user_id"
     " FROM provider_device_codes WHERE device_code_hash = $1"},
    {"recordPoll",
     "UPDATE provider_device_codes SET last_poll_at = $2, interval_s = $3 WHERE device_code_hash = $1"},
    {"userCodePending",
     "SELECT 1 FROM provider_device_codes WHERE user_code = $1 AND status = 0 AND expires_at > $2"},
    {"decideUserCode",
     "UPDATE provider_device_codes SET status = $2, provider_user_id = $3"
     " WHERE user_code = $1 AND status = 0 AND expires_at > $4"},
    {"redeemDeviceCode",
     "UPDATE provider_device_codes SET status = 3 WHERE device_code_hash = $1 AND status = 1"},
};

// One bound value: text, a number as text, or a digest as binary BYTEA.
struct Param {
  // The constructors are implicit so that a braced list given to Run can mix texts, numbers and
  // digests. Each Param owns a copy of its value, which Run points into while the statement
  // executes.
  Param(std::string_view text) : value(text) {}
  Param(const std::string& text) : value(text) {}
  Param(const char* text) : value(text) {}
  // Numbers travel as decimal text, and the server converts them to the type it inferred for the
  // parameter.
  Param(std::int64_t number) : value(std::to_string(number)) {}
  Param(int number) : value(std::to_string(number)) {}
  // A digest may contain zero bytes, which would end a text value early, so it is sent in binary
  // format with its length.
  Param(const Sha256Digest& digest)
      : value(reinterpret_cast<const char*>(digest.data()), digest.size()), binary(true) {}
  std::string value;
  // Chooses the format code in Run. For a text value libpq ignores the length and reads to the
  // terminating zero, which std::string::data() supplies; an empty string is therefore bound as
  // empty text, not as NULL.
  bool binary = false;
};

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};

// Owns one result and frees it at the end of its life, so the values can be read after the lease
// is gone. Cells are in text format, because Run asks for that.
class Rows {
 public:
  explicit Rows(PGresult* result) : r_(result) {}
  int count() const { return PQntuples(r_.get()); }
  // A NULL cell gives an empty string, the same as empty text.
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(r_.get(), row, column), PQgetlength(r_.get(), row, column));
  }
  // A NULL arrives as empty text and would make stoll throw, which is why boardVersion wraps the
  // highest change in COALESCE for a board without lines.
  std::int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(r_.get(), row, column)); }
  // PostgreSQL writes a boolean as t or f in text format; a NULL reads as false.
  bool Bool(int row, int column) const { return PQgetvalue(r_.get(), row, column)[0] == 't'; }
  // Rows inserted, updated or deleted. An insert that met ON CONFLICT DO NOTHING reports 0, which
  // is how callers recognise a duplicate; a command with no row count gives empty text and also
  // becomes 0.
  int Changed() const {
    const char* n = PQcmdTuples(r_.get());
    return n[0] ? std::stoi(n) : 0;
  }

 private:
  std::unique_ptr<PGresult, ResultDeleter> r_;
};

bool IsBusyState(const char* state) {
  // Serialization failures, deadlocks and lock timeouts are worth a retry by the client, and so
  // is a database that is going away or coming back: a lost connection (08), an administrator
  // or crash shutdown, or a server still starting (57P01-57P03).
  std::string_view s = state ? state : "";
  // For example 08006, a connection failure, matches the 08 class and is busy, while 23505, a
  // unique violation, is not, since repeating the same call would fail again.
  return s == "40001" || s == "40P01" || s == "55P03" || s.starts_with("08") || s == "57P01" ||
         s == "57P02" || s == "57P03";
}

// A statement the connection should have prepared is missing: the session is not the one the
// statements were prepared on, so it is made again.
bool IsLostSessionState(const char* state) { return state && std::string_view(state) == "26000"; }

// Columns 0 to 4 are those of VELORIN_PG_LINE_COLUMNS in that order. The rank is not in the row:
// the caller passes a position, or 0 when it fills in the rank afterwards from the index.
BoardLine ReadLine(const Rows& rows, int row, std::int64_t rank) {
  BoardLine line;
  line.rank = rank;
  line.player = PlayerRecord{rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2)};
  line.score = rows.Int(row, 3);
  line.updatedAt = rows.Int(row, 4);
  return line;
}

// Fits statements that select the player id, name and linked external id as their first three
// columns; an unlinked player has an empty external id.
PlayerRecord ReadPlayer(const Rows& rows, int row) {
  return PlayerRecord{rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2)};
}

}  // namespace

// One board's lines in rank order, kept in memory. The two containers must change together:
// byPlayer holds the exact key under which a player stands in the tree, and without that old key
// the line could not be removed when its score changes.
struct PostgresStore::RankIndex {
  // Guards the fields below. CurrentRankIndex returns the index unlocked, so a caller takes this
  // before using the tree.
  std::mutex mutex;
  bool loaded = false;
  std::int64_t seen = 0;  // the highest change number applied
  RankTree lines;
  std::unordered_map<std::string, RankKey> byPlayer;

  // Rows of (score, updated_at, player_id, change) in change order; those already applied are
  // passed over, since two reads may fetch the same changes.
  void Apply(const Rows& rows) {
    // The caller holds the mutex. A player whose score changed twice since the last look appears
    // once, with its latest values, because the table has one row per board and player.
    for (int i = 0; i < rows.count(); ++i) {
      std::int64_t change = rows.Int(i, 3);
      // With seen at 10, a row numbered 9 or 10 is skipped and 11 is applied. Applying an older
      // row after a newer one would put the player back on an outdated score.
      if (change <= seen) continue;
      RankKey key{rows.Int(i, 0), rows.Int(i, 1), rows.Text(i, 2)};
      // try_emplace leaves an existing entry alone, so the player's former key is still there to
      // be erased from the tree before it is replaced.
      auto [at, made] = byPlayer.try_emplace(key.playerId, key);
      if (!made) {
        lines.erase(at->second);
        at->second = key;
      }
      lines.insert(std::move(key));
      // Raised row by row, which is correct only because boardChanges sorts by change; in another
      // order, smaller numbers after a larger one would be passed over.
      seen = change;
    }
  }
};

// One database session with its prepared statements. A Lease hands it to one call at a time, so it
// needs no lock of its own.
struct PostgresStore::Connection {
  // Owned here and closed by the destructor. Revive relies on PQfinish accepting null when it
  // takes the handle out of a fresh connection.
  PGconn* db = nullptr;
  bool broken = false;  // made again before its next use
  // When Revive last began a reconnect on this connection; it spaces out the attempts.
  std::chrono::steady_clock::time_point lastAttempt{};
  ~Connection() { PQfinish(db); }

  // Executes a prepared statement and throws StoreError on failure, with busy set when the client
  // may try again. A failure also decides whether this connection is rebuilt before its next use.
  Rows Run(const char* name, std::initializer_list<Param> params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& p : params) {
      // The pointers refer to the Param objects in the caller's list, which live until the call
      // returns, so no further copy is made.
      values.push_back(p.value.data());
      lengths.push_back(static_cast<int>(p.value.size()));
      formats.push_back(p.binary ? 1 : 0);
    }
    // The final 0 asks for text results, the format Rows parses.
    PGresult* result = PQexecPrepared(db, name, static_cast<int>(values.size()), values.data(),
                                      lengths.data(), formats.data(), 0);
    ExecStatusType status = PQresultStatus(result);
    // A statement without a result set ends in COMMAND_OK and one with rows in TUPLES_OK, even
    // when there are no rows. A null result counts as a fatal error in libpq and lands here too.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string message = PQresultErrorMessage(result);
      // The state points into the result, so everything derived from it has to be worked out
      // before PQclear below.
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      if (PQstatus(db) != CONNECTION_OK || IsLostSessionState(state)) broken = true;
      // A lost connection may come without any state code, so a broken connection counts as busy
      // whatever the state says.
      bool busy = broken || IsBusyState(state);
      PQclear(result);
      throw StoreError(std::string("running ") + name + ": " + message, busy);
    }
    return Rows(result);
  }

  // Only for the fixed texts of the schema and the lock around it, never input.
  void Exec(const char* sql) {
    // PQexec accepts several statements in one string, which the migrations need; a prepared
    // statement can hold one.
    PGresult* result = PQexec(db, sql);
    ExecStatusType status = PQresultStatus(result);
    // Copied before the result that owns it is cleared.
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw StoreError(message, false);
  }
};

// One connection of the pool for the length of a call; a call waits while all are in use.
class PostgresStore::Lease {
 public:
  explicit Lease(PostgresStore& store) : store_(store) {
    std::unique_lock lock(store_.poolMutex_);
    // The condition is checked again after each wake, because another call may have taken the
    // returned connection first.
    store_.poolChanged_.wait(lock, [this] { return !store_.idle_.empty(); });
    // Takes the connection returned last, so under light load the same few stay in use.
    c_ = std::move(store_.idle_.back());
    store_.idle_.pop_back();
    // Released before Revive, which may spend a while reconnecting; holding the lock would keep
    // other calls from taking or returning connections.
    lock.unlock();
    try {
      store_.Revive(*c_);
    } catch (...) {
      // A constructor that throws gets no destructor call, so the connection is given back here.
      // Without this, every failed revival would shrink the pool by one.
      Return();
      throw;
    }
  }
  ~Lease() {
    // The pointer is empty once Return has moved it away, so a connection goes back once.
    if (c_) Return();
  }
  void Return() {
    std::lock_guard lock(store_.poolMutex_);
    store_.idle_.push_back(std::move(c_));
    // One returned connection can serve one waiter, so one is woken.
    store_.poolChanged_.notify_one();
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Connection* operator->() const { return c_.get(); }
  Connection& operator*() const { return *c_; }
  Connection* get() const { return c_.get(); }

 private:
  PostgresStore& store_;
  std::unique_ptr<Connection> c_;
};

namespace {

// Counts a write of this process when it ends, committed or not, so versions read before it
// are read again.
class LocalChange {
 public:
  // Construct this before the Lease and the Transaction: locals are destroyed in reverse order, so
  // the count then rises after the commit or rollback is over.
  explicit LocalChange(std::atomic<std::uint64_t>& count) : count_(count) {}
  ~LocalChange() { ++count_; }
  LocalChange(const LocalChange&) = delete;
  LocalChange& operator=(const LocalChange&) = delete;

 private:
  std::atomic<std::uint64_t>& count_;
};

// Rolls back unless Commit succeeded, so an early return or an exception undoes the writes.
// Declare it after its Lease, so that the transaction ends before the connection returns to the
// pool.
class Transaction {
 public:
  // If BEGIN fails, the constructor throws and the destructor does not run, so no rollback is
  // sent.
  explicit Transaction(PostgresStore::Connection& c) : c_(c) { c_.Run("begin", {}); }
  ~Transaction() {
    if (!done_) {
      try {
        // A destructor must not throw, least of all while another exception is unwinding. If the
        // connection is gone, the server drops the open transaction by itself.
        c_.Run("rollback", {});
      } catch (const StoreError&) {}
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    c_.Run("commit", {});
    // Set after the commit has succeeded; when it throws, the destructor still sends a rollback.
    done_ = true;
  }

 private:
  PostgresStore::Connection& c_;
  bool done_ = false;
};

}  // namespace

namespace {

// Processes starting together take turns under an advisory lock: the first migrates, the
// others find it done.
void Migrate(PostgresStore::Connection& connection) {
  PostgresStore::Connection* c = &connection;
  // This lock belongs to the session, not to a transaction, so it spans the separate transactions
  // below and has to be released explicitly on both ways out.
  c->Exec("SELECT pg_advisory_lock(8470)");
  try {
    c->Exec("CREATE TABLE IF NOT EXISTS velorin_schema(version INTEGER NOT NULL)");
    // The table gains one row per applied migration, so the highest value is the current version,
    // and a new database without rows reads as 0.
    PGresult* read = PQexec(c->db, "SELECT COALESCE(max(version), 0) FROM velorin_schema");
    // -1 marks a failed read, so that it is not mistaken for version 0 and the first migration is
    // not run on an existing database.
    int version = PQresultStatus(read) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(read, 0, 0)) : -1;
    PQclear(read);
    if (version < 0) throw StoreError("reading the schema version", false);
    // An older server stops here instead of working on tables it does not know.
    if (version > PostgresStore::kSchemaVersion) {
      throw StoreError("the database has schema " + std::to_string(version) + ", newer than this server's",
                       false);
    }
    // A database at version 1 starts with kMigrations[1], the entry that leads to version 2, and
    // records 2. kSchemaVersion must not exceed the number of entries in kMigrations.
    for (; version < PostgresStore::kSchemaVersion; ++version) {
      // PostgreSQL can roll back table changes, so a migration and its version row commit
      // together; a failure leaves the database at the last complete version, ready to continue on
      // the next start.
      c->Exec("BEGIN");
      try {
        c->Exec(kMigrations[version]);
        std::string record =
            "INSERT INTO velorin_schema(version) VALUES (" + std::to_string(version + 1) + ")";
        c->Exec(record.c_str());  // our own number, never input
        c->Exec("COMMIT");
      } catch (...) {
        c->Exec("ROLLBACK");
        throw;
      }
    }
  } catch (...) {
    // The ROLLBACK above does not free a session lock, so it is released before the error goes on.
    c->Exec("SELECT pg_advisory_unlock(8470)");
    throw;
  }
  c->Exec("SELECT pg_advisory_unlock(8470)");
}

}  // namespace

namespace {

// Migrates when asked, then prepares every statement on the connection.
std::unique_ptr<PostgresStore::Connection> Connect(const std::string& connection, bool migrate) {
  // Held by a unique_ptr from the start, so each throw below closes the handle.
  auto c = std::make_unique<PostgresStore::Connection>();
  c->db = PQconnectdb(connection.c_str());
  // A failed attempt still returns an object, which carries the error message and has to be closed
  // like a good one.
  if (PQstatus(c->db) != CONNECTION_OK) {
    throw StoreError(std::string("connecting to PostgreSQL: ") + PQerrorMessage(c->db), false);
  }
  // CREATE TABLE IF NOT EXISTS sends a notice when the table is already there, and libpq prints
  // notices on stderr by default.
  c->Exec("SET client_min_messages = warning");
  // Has to come before the preparing, because the server checks each statement against the
  // existing tables.
  if (migrate) Migrate(*c);
  for (const StatementText& s : kStatements) {
    // With no parameter types given, the server infers them from the columns. Prepared statements
    // last as long as the session, so a new connection needs all of them again.
    PGresult* result = PQprepare(c->db, s.name, s.sql, 0, nullptr);
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (!ok) throw StoreError(std::string("preparing ") + s.name + ": " + message, false);
  }
  return c;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& connection, int connections) : connection_(connection) {
  // Connections are opened one after another, so the first has finished migrating before the
  // second prepares its statements. The count must be at least 1, since a Lease on an empty pool
  // waits for a connection to come back.
  for (int i = 0; i < connections; ++i) idle_.push_back(Connect(connection, i == 0));
}

// A connection found closed while idle (the database restarted, or an administrator ended its
// session) or broken by its last call is made again, statements and all, before it is used.
// While the database stays away each connection tries again at most every 250 ms, and calls
// in between fail at once as busy, so the routes answer 503 quickly and service comes back by
// itself.
void PostgresStore::Revive(Connection& c) {
  // A connection flagged as broken is replaced even when libpq still reports it open, as happens
  // when its prepared statements are missing.
  if (!c.broken && PQstatus(c.db) == CONNECTION_OK) {
    // Reads what the server sent while the connection was idle: a termination notice and the
    // end of the stream mark it bad without a round trip.
    PQconsumeInput(c.db);
    // The status is read again because consuming the input may just have revealed that the server
    // closed the session.
    if (PQstatus(c.db) == CONNECTION_OK) return;
  }
  auto now = std::chrono::steady_clock::now();
  // After an attempt begun at 0 ms that failed quickly, a call on this connection at 100 ms throws
  // at once and one at 300 ms tries again.
  if (now - c.lastAttempt < std::chrono::milliseconds(250)) {
    throw StoreError("the database is unreachable", true);
  }
  // Set before connecting, so that a failed attempt counts towards the pause as well.
  c.lastAttempt = now;
  std::unique_ptr<Connection> fresh;
  try {
    // No migration here: the constructor brought the schema up to date before this connection
    // entered the pool.
    fresh = Connect(connection_, false);
  } catch (const StoreError& error) {
    // Connect reports its failures as not busy, which suits startup; here the database has worked
    // before, so the error is thrown again as one worth a retry.
    throw StoreError(error.what(), true);
  }
  PQfinish(c.db);
  // The handle is exchanged inside the existing object, because the Lease already refers to it.
  // Clearing fresh->db keeps the temporary's destructor from closing the handle now in use.
  c.db = fresh->db;
  fresh->db = nullptr;
  c.broken = false;
  // The setting belongs to the session and was lost with the old one.
  if (!syncEachCommit_) c.Exec("SET synchronous_commit = off");
}

// Defined here because the pool and the index map own Connection and RankIndex through unique_ptr,
// and destroying those needs the complete types above.
PostgresStore::~PostgresStore() = default;

// With the setting off, a commit returns before its log record is on disk: a database crash can
// lose the latest commits but does not leave half of one. The choice is remembered so that Revive
// can apply it to new sessions.
void PostgresStore::SyncEachCommit(bool on) {
  std::lock_guard lock(poolMutex_);
  syncEachCommit_ = on;
  for (auto& c : idle_) c->Exec(on ? "SET synchronous_commit = on" : "SET synchronous_commit = off");
}

DeviceLogin PostgresStore::AuthenticateDevice(const std::string& deviceId, const Sha256Digest& secretHash,
                                              const std::string& displayName, std::int64_t now) {
  Lease c(*this);
  Transaction transaction(*c);
  DeviceLogin login;
  std::string playerId;
  // The database compares the hashes and returns a boolean, so the stored hash does not leave it.
  Rows credential = c->Run("deviceCredential", {deviceId, secretHash});
  if (credential.count() == 1) {
    if (!credential.Bool(0, 0)) {
      // Returning without a commit rolls back, and nothing has been written at this point.
      login.outcome = DeviceLogin::Outcome::WrongSecret;
      return login;
    }
    playerId = credential.Text(0, 1);
  } else {
    playerId = NewRandomHex(12);
    // The player comes first because the credential refers to it by foreign key. If another first
    // login with the same device commits in between, the credential's primary key refuses this
    // one, and the rollback removes the new player too.
    c->Run("insertPlayer", {playerId, displayName, now});
    c->Run("insertCredential", {deviceId, secretHash, playerId});
    login.newPlayer = true;
  }
  // Read back so the answer shows the stored name and linked identity; for a known device the
  // displayName argument has no effect.
  Rows player = c->Run("player", {playerId});
  if (player.count() == 1) login.player = ReadPlayer(player, 0);
  transaction.Commit();
  return login;
}

void PostgresStore::AddSession(const Sha256Digest& tokenHash, const std::string& playerId, std::int64_t now,
                               std::int64_t expiresAt, int maxLive, const std::string& deviceId) {
  Lease c(*this);
  Transaction transaction(*c);
  // Expired sessions go first, then the new one is added, and then the newest maxLive are kept,
  // counting the new one. With maxLive 3 and three live sessions, the insert makes four and the
  // oldest is dropped.
  c->Run("dropExpiredSessions", {playerId, now});
  c->Run("insertSession", {tokenHash, playerId, now, expiresAt, deviceId});
  c->Run("dropOldSessions", {playerId, maxLive});
  transaction.Commit();
}

std::optional<std::string> PostgresStore::SessionPlayer(const Sha256Digest& tokenHash, std::int64_t now) {
  Lease c(*this);
  // A session is valid while its expiry lies after now; at exactly expiresAt it is refused,
  // matching the bound AddSession uses to delete it.
  Rows rows = c->Run("sessionPlayer", {tokenHash, now});
  if (rows.count() == 0) return std::nullopt;
  return rows.Text(0, 0);
}

std::optional<PlayerRecord> PostgresStore::Player(const std::string& playerId) {
  Lease c(*this);
  Rows rows = c->Run("player", {playerId});
  if (rows.count() == 0) return std::nullopt;
  return ReadPlayer(rows, 0);
}

void PostgresStore::InIdentityTransaction(const std::function<void(IdentitySteps&)>& run) {
  // Runs each step on the one leased connection, so the rules in run see their own earlier writes
  // and everything commits or fails together.
  struct Steps final : IdentitySteps {
    explicit Steps(Connection& connection) : c(connection) {}
    std::string IdentityOwner(const std::string& externalId) override {
      Rows rows = c.Run("identityOwner", {externalId});
      // An empty string tells the rules that nobody has this identity yet.
      return rows.count() ? rows.Text(0, 0) : std::string();
    }
    std::optional<PlayerRecord> Player(const std::string& playerId) override {
      Rows rows = c.Run("player", {playerId});
      if (rows.count() == 0) return std::nullopt;
      return ReadPlayer(rows, 0);
    }
    void AddPlayer(const std::string& playerId, const std::string& displayName, std::int64_t now) override {
      c.Run("insertPlayer", {playerId, displayName, now});
    }
    void LinkIdentity(const std::string& externalId, const std::string& playerId) override {
      // The table allows one player per identity and one identity per player and provider. A step
      // that breaks either rule throws, and the whole transaction is undone.
      c.Run("linkIdentity", {externalId, playerId});
    }
    void RenamePlayer(const std::string& playerId, const std::string& displayName) override {
      c.Run("renamePlayer", {playerId, displayName});
    }
    void MovePlayerDevices(const std::string& from, const std::string& to) override {
      // Credentials and sessions move together, so the device logs in as the new player and its
      // current tokens follow. Scores and events stay with the former player.
      c.Run("movePlayerCredentials", {from, to});
      c.Run("movePlayerSessions", {from, to});
    }
    void MoveSessionDevice(const Sha256Digest& sessionTokenHash, const std::string& to) override {
      // Both statements find the device through the session's token. A session with an empty
      // device_id moves alone: matching on the empty id would also take sessions of unrelated
      // devices.
      c.Run("moveDeviceCredential", {sessionTokenHash, to});
      c.Run("moveDeviceSessions", {sessionTokenHash, to});
    }
    Connection& c;
  };
  // Declared first so that it is destroyed last, after the transaction has ended; counting earlier
  // would let a version read before the commit pass as current.
  LocalChange change(localChanges_);
  Lease c(*this);
  Transaction transaction(*c);
  Steps steps(*c);
  // An exception from the callback skips the commit and rolls back the steps already made.
  run(steps);
  // Names and identities may have changed: every process's kept top answers are made again.
  c->Run("countIdentityChange", {});
  // The count update above locks the single row of identity_changes until this commit, so
  // concurrent identity transactions finish one after another.
  transaction.Commit();
}

std::vector<PlayerRecord> PostgresStore::Friends(const std::string& playerId) {
  Lease c(*this);
  Rows rows = c->Run("friends", {playerId});
  std::vector<PlayerRecord> friends;
  // The query joins players on both ends, so a provider friend who has no player in the game does
  // not appear.
  for (int i = 0; i < rows.count(); ++i) friends.push_back(ReadPlayer(rows, i));
  return friends;
}

// Applies one event inside the transaction of SubmitScore. True means it counted; false means it
// was a duplicate, or that the board limit refused it, in which case item.refused is set.
bool PostgresStore::ApplyEventOn(Connection* c, GroupCommit::Item& item) {
  const ScoreEvent& event = *item.event;
  const std::int64_t now = item.now;
  const std::string categoryBoard = std::string("CategoryLeaderboard.category.") + event.category;
  auto exists = [&](const std::string& board) { return c->Run("boardExists", {board}).count() > 0; };
  // A limit of 0 or less switches the check off. For a board that exists, one lookup is enough and
  // the board lock is not taken.
  if (event.maxCategoryBoards > 0 && !exists(categoryBoard)) {
    // Processes making boards at once take turns, each counting what the others committed.
    c->Run("boardLock", {});
    // Looked up again under the lock, because another process may have made the board while this
    // one waited.
    if (!exists(categoryBoard)) {
      // The total board does not count towards the limit: with six boards including
      // quizRankingsTotal the number is five, so a limit of 5 refuses a new category and a limit
      // of 6 lets it in.
      std::int64_t categoryBoards =
          c->Run("boardCount", {}).Int(0, 0) - (exists("quizRankingsTotal") ? 1 : 0);
      if (categoryBoards >= event.maxCategoryBoards) {
        // Nothing has been written for this event yet, so the same event id can still count if it
        // is sent again later.
        item.refused = true;
        return false;
      }
    }
  }
  // The event row goes in before the scores and acts as the guard: a repeated event id for the
  // same player changes 0 rows, and the return below keeps its total from being added twice.
  Rows inserted = c->Run("insertEvent",
                         {event.playerId, event.eventId, event.category, event.score, event.totalScore, now});
  if (inserted.Changed() == 0) return false;
  // Only a higher score changes the line. With a best of 80, an event of 70 or 80 leaves the
  // score, its time and its change number as they were, so a tie keeps the earlier time.
  c->Run("raiseBest", {categoryBoard, event.playerId, event.score, now});
  // The total stops at 2147483647: a line at 2147483600 given 100 more is stored as 2147483647,
  // and later events leave it alone.
  c->Run("addTotal", {"quizRankingsTotal", event.playerId, event.totalScore, now});
  return true;
}

bool PostgresStore::SubmitScore(const ScoreEvent& event, std::int64_t now) {
  // The callback writes a whole group of events in one transaction, so they share a single commit.
  GroupCommit::Item mine = events_.Submit(event, now, [this](const std::vector<GroupCommit::Item*>& group) {
    LocalChange change(localChanges_);
    Lease c(*this);
    Transaction transaction(*c);
    // Held to the commit, so change numbers are taken in the order they become visible.
    c->Run("eventsLock", {});
    // The items go through in order on one connection, so a later event sees the boards and event
    // ids written by an earlier one. A StoreError from any of them rolls back the whole group.
    for (GroupCommit::Item* item : group) item->counted = ApplyEventOn(c.get(), *item);
    transaction.Commit();
  });
  // The refusal travels as a flag and is thrown out here, because an exception inside the callback
  // would undo the other events of the group.
  if (mine.refused) throw BoardLimitReached();
  return mine.counted;
}

std::optional<GameStore::BoardVersion> PostgresStore::VersionOf(const std::string& board) {
  // A version read before this process's last write, or longer ago than the bound, is read
  // again; the time is taken before the query, whose answer has every commit made before it.
  const auto asked = std::chrono::steady_clock::now();
  // Read before the query: if a write of this process ends while the query runs, the count has
  // moved on and the stored version is not reused.
  const std::uint64_t local = localChanges_.load();
  {
    std::lock_guard lock(versionsMutex_);
    auto it = versions_.find(board);
    // All three must hold: the board is known, no local write has ended since, and the read is
    // recent enough. The time bound is what limits how long another process's write can go
    // unnoticed.
    if (it != versions_.end() && it->second.local == local && asked - it->second.asked < kVersionReuse) {
      return it->second.version;
    }
  }
  // The mutex is not held here, so waiting for a connection or for the query does not block calls
  // that find a usable version.
  Lease c(*this);
  Rows rows = c->Run("boardVersion", {board});
  // The board's highest change number, 0 when it has no lines, and the count of identity
  // transactions, which can alter names shown on any board.
  BoardVersion version{rows.Int(0, 0), rows.Int(0, 1)};
  std::lock_guard lock(versionsMutex_);
  // Boards are bounded by --max-boards, and so is what is kept; a read that lands after a
  // newer one keeps the newer.
  if (versions_.size() >= 512) versions_.clear();
  KnownVersion& known = versions_[board];
  if (known.asked <= asked) known = {version, asked, local};
  // The caller gets what its own query returned, even when a newer entry was kept in the map.
  return version;
}

std::vector<BoardLine> PostgresStore::Top(const std::string& board, int count) {
  Lease c(*this);
  Rows rows = c->Run("top", {board, count});
  std::vector<BoardLine> lines;
  // The rank is the position in the sorted rows, so equal scores get different ranks: the earlier
  // updated_at first, then the smaller player id.
  for (int i = 0; i < rows.count(); ++i) lines.push_back(ReadLine(rows, i, i + 1));
  return lines;
}

std::vector<BoardLine> PostgresStore::FriendsTop(const std::string& board, const std::string& playerId,
                                                 int count) {
  Lease c(*this);
  Rows rows = c->Run("friendsTop", {board, playerId, count});
  std::vector<BoardLine> lines;
  // These ranks count within the player and their friends: the best of them is 1 wherever that
  // player stands on the full board.
  for (int i = 0; i < rows.count(); ++i) lines.push_back(ReadLine(rows, i, i + 1));
  return lines;
}

// Brings the board's index up to date and returns it unlocked. The first call for a board reads
// all its lines; later ones read just the changes.
PostgresStore::RankIndex& PostgresStore::CurrentRankIndex(Connection* c, const std::string& board) {
  RankIndex* index = nullptr;
  {
    std::lock_guard lock(indexesMutex_);
    // The map holds pointers, so an index keeps its address when other boards are added, and the
    // reference returned stays good after this lock is released.
    auto& slot = indexes_[board];
    if (!slot) slot = std::make_unique<RankIndex>();
    index = slot.get();
  }
  {
    // Held during the whole first load, so a second call for the same board waits and then finds
    // it loaded. Other boards have their own mutex and are not held up.
    std::lock_guard lock(index->mutex);
    if (!index->loaded) {
      // Lines that commit after this read are numbered past every line it gives.
      Rows rows = c->Run("boardLines", {board});
      std::int64_t highest = 0;
      for (int i = 0; i < rows.count(); ++i) {
        RankKey key{rows.Int(i, 0), rows.Int(i, 1), rows.Text(i, 2)};
        // boardLines gives no order, so the highest change is searched for. An empty board leaves
        // it at 0, below the first number of the sequence.
        highest = std::max(highest, rows.Int(i, 3));
        index->byPlayer.emplace(key.playerId, key);
        index->lines.insert(std::move(key));
      }
      index->seen = highest;
      index->loaded = true;
      return *index;
    }
  }
  std::int64_t seen = 0;
  {
    std::lock_guard lock(index->mutex);
    seen = index->seen;
  }
  // Asking for numbers above seen misses no score event, because SubmitScore holds eventsLock to
  // its commit: number 12 cannot appear after 13 was applied. The query runs without the index
  // mutex, so two calls may fetch the same rows, which Apply passes over.
  Rows changes = c->Run("boardChanges", {board, seen});
  if (changes.count() > 0) {
    std::lock_guard lock(index->mutex);
    index->Apply(changes);
  }
  return *index;
}

void PostgresStore::LoadRankIndexes() {
  Lease c(*this);
  Rows boards = c->Run("boards", {});
  // Loading the boards in advance spares the first rank request on each a read of the whole board.
  for (int i = 0; i < boards.count(); ++i) CurrentRankIndex(c.get(), boards.Text(i, 0));
}

std::optional<BoardLine> PostgresStore::OwnLineOn(Connection* c, const std::string& board,
                                                  const std::string& playerId) {
  Rows rows = c->Run("ownLine", {board, playerId});
  // Without a line there is no rank, and the index is not touched.
  if (rows.count() == 0) return std::nullopt;
  BoardLine line = ReadLine(rows, 0, 0);
  // Read after the line, so the index has at least every change the line shows.
  RankIndex& index = CurrentRankIndex(c, board);
  std::lock_guard lock(index.mutex);
  // order_of_key counts the keys ahead of this one, so three ahead means rank 4. The key is built
  // from the line just read and need not be in the tree: if the index already has a newer score,
  // the rank still fits the line returned.
  line.rank =
      static_cast<std::int64_t>(index.lines.order_of_key(RankKey{line.score, line.updatedAt, playerId})) + 1;
  return line;
}

std::optional<BoardLine> PostgresStore::OwnLine(const std::string& board, const std::string& playerId) {
  Lease c(*this);
  return OwnLineOn(c.get(), board, playerId);
}

std::vector<BoardLine> PostgresStore::AroundPlayer(const std::string& board, const std::string& playerId,
                                                   int count) {
  Lease c(*this);
  std::vector<BoardLine> lines;
  // The limit applies to each of the four runs, so with count 2 a side can bring four rows, two
  // with equal scores and two beyond them; the surplus is cut off below.
  Rows rows = c->Run("around", {board, playerId, count});
  std::optional<BoardLine> own;
  std::vector<BoardLine> ahead;
  std::vector<BoardLine> behind;
  for (int i = 0; i < rows.count(); ++i) {
    BoardLine line = ReadLine(rows, i, 0);
    // Column 5 follows the five line columns: 0 is the player, -1 ahead and 1 behind.
    std::int64_t side = rows.Int(i, 5);
    if (side == 0) {
      own = std::move(line);
    } else {
      (side < 0 ? ahead : behind).push_back(std::move(line));
    }
  }
  // The other runs compare with the player's own score, so a player without a line gets an empty
  // list.
  if (!own) return lines;
  // Read after the lines, so the index has at least every change they show.
  RankIndex& index = CurrentRankIndex(c.get(), board);
  std::int64_t rank = 0;
  {
    std::lock_guard lock(index.mutex);
    rank =
        static_cast<std::int64_t>(index.lines.order_of_key(RankKey{own->score, own->updatedAt, playerId})) +
        1;
  }
  // Each side nearest first, in the index's own order, so the ranks counted from the player's
  // are the ranks own-rank reads give.
  auto key = [](const BoardLine& line) { return RankKey{line.score, line.updatedAt, line.player.id}; };
  // The query joins its runs without an overall order, so both sides are sorted here. Ahead is
  // sorted backwards to put the nearest line first, where the trimming keeps it.
  std::sort(ahead.begin(), ahead.end(),
            [&](const BoardLine& a, const BoardLine& b) { return key(b) < key(a); });
  std::sort(behind.begin(), behind.end(),
            [&](const BoardLine& a, const BoardLine& b) { return key(a) < key(b); });
  // The lines and the index are read at different moments and can disagree. Capping at rank - 1
  // keeps ranks from falling below 1: at rank 2 with three lines ahead and count 2, one line stays
  // and gets rank 1.
  ahead.resize(
      std::min<std::size_t>(ahead.size(), static_cast<std::size_t>(std::min<std::int64_t>(count, rank - 1))));
  behind.resize(std::min<std::size_t>(behind.size(), static_cast<std::size_t>(count)));
  // Runs from the farthest line to the nearest, so the answer comes out in rank order. At rank 5
  // with two ahead, index 1 gets rank 3 and index 0 gets rank 4; the first line behind then gets
  // 6.
  for (std::size_t i = ahead.size(); i-- > 0;) {
    ahead[i].rank = rank - 1 - static_cast<std::int64_t>(i);
    lines.push_back(std::move(ahead[i]));
  }
  own->rank = rank;
  lines.push_back(std::move(*own));
  for (std::size_t i = 0; i < behind.size(); ++i) {
    behind[i].rank = rank + 1 + static_cast<std::int64_t>(i);
    lines.push_back(std::move(behind[i]));
  }
  return lines;
}

int PostgresStore::BoardCount() {
  Lease c(*this);
  // Counts every board that has a line, the total board included, unlike the limit check in
  // ApplyEventOn.
  return static_cast<int>(c->Run("boardCount", {}).Int(0, 0));
}

bool PostgresStore::BoardExists(const std::string& board) {
  Lease c(*this);
  return c->Run("boardExists", {board}).count() > 0;
}

std::vector<PlayerRecord> PostgresStore::AllPlayers() {
  Lease c(*this);
  Rows rows = c->Run("allPlayers", {});
  std::vector<PlayerRecord> players;
  for (int i = 0; i < rows.count(); ++i) players.push_back(ReadPlayer(rows, i));
  return players;
}

std::vector<EventRecord> PostgresStore::AllEvents() {
  Lease c(*this);
  Rows rows = c->Run("allEvents", {});
  std::vector<EventRecord> events;
  for (int i = 0; i < rows.count(); ++i) {
    // The total score and the time of receipt are stored with an event but not returned; the time
    // shows only in the order of the rows.
    events.push_back(EventRecord{rows.Text(i, 0), rows.Text(i, 1), rows.Text(i, 2), rows.Int(i, 3)});
  }
  return events;
}

ProviderUser PostgresStore::ProviderUserByName(const std::string& name, bool create) {
  Lease c(*this);
  Rows rows = c->Run("providerUserByName", {name});
  // Names match without regard to case, and the answer carries the spelling stored first, not the
  // one asked for.
  if (rows.count()) return ProviderUser{rows.Text(0, 0), rows.Text(0, 1)};
  if (!create) return {};
  // Another process may create the same name at the same moment: then its user is the one.
  c->Run("insertProviderUser", {NewRandomHex(8), name});
  // Read again because the insert may have done nothing on a conflict. Each statement here commits
  // on its own, so this read sees a user another process has just committed.
  Rows created = c->Run("providerUserByName", {name});
  return ProviderUser{created.Text(0, 0), created.Text(0, 1)};
}

std::optional<ProviderUser> PostgresStore::ProviderUserById(const std::string& id) {
  Lease c(*this);
  Rows rows = c->Run("providerUserById", {id});
  if (rows.count() == 0) return std::nullopt;
  return ProviderUser{rows.Text(0, 0), rows.Text(0, 1)};
}

void PostgresStore::Befriend(const std::string& providerIdA, const std::string& providerIdB) {
  Lease c(*this);
  // Stores the pair in both directions, so the friend queries can look from one side; pairs
  // already there are left alone.
  c->Run("befriend", {providerIdA, providerIdB});
}

void PostgresStore::AddProviderToken(const Sha256Digest& tokenHash, const std::string& providerUserId,
                                     const std::string& scope, std::int64_t expiresAt) {
  Lease c(*this);
  c->Run("insertProviderToken", {tokenHash, providerUserId, scope, expiresAt});
}

std::optional<ProviderUser> PostgresStore::ProviderTokenUser(const Sha256Digest& tokenHash,
                                                             std::int64_t now) {
  Lease c(*this);
  Rows rows = c->Run("providerTokenUser", {tokenHash, now});
  if (rows.count() == 0) return std::nullopt;
  return ProviderUser{rows.Text(0, 0), rows.Text(0, 1)};
}

void PostgresStore::RevokeProviderToken(const Sha256Digest& tokenHash) {
  Lease c(*this);
  // Deleting an unknown token changes no row and is not an error.
  c->Run("revokeProviderToken", {tokenHash});
}

void PostgresStore::AddDeviceCode(const Sha256Digest& deviceCodeHash, const DeviceCode& code) {
  Lease c(*this);
  // The status is stored as its number, and the SQL texts compare it with 0, 1 and 3 directly, so
  // renumbering DeviceCode::Status would change the meaning of stored rows and of those
  // statements.
  c->Run("insertDeviceCode", {deviceCodeHash, code.userCode, code.scope, code.expiresAt, code.intervalSeconds,
                              code.lastPollAt, static_cast<int>(code.status), code.providerUserId});
}

std::optional<DeviceCode> PostgresStore::DeviceCodeByHash(const Sha256Digest& deviceCodeHash) {
  Lease c(*this);
  Rows rows = c->Run("deviceCode", {deviceCodeHash});
  if (rows.count() == 0) return std::nullopt;
  DeviceCode code;
  code.userCode = rows.Text(0, 0);
  code.scope = rows.Text(0, 1);
  code.expiresAt = rows.Int(0, 2);
  code.intervalSeconds = rows.Int(0, 3);
  code.lastPollAt = rows.Int(0, 4);
  code.status = static_cast<DeviceCode::Status>(rows.Int(0, 5));
  code.providerUserId = rows.Text(0, 6);
  return code;
}

void PostgresStore::RecordPoll(const Sha256Digest& deviceCodeHash, std::int64_t now,
                               std::int64_t intervalSeconds) {
  Lease c(*this);
  // The interval is saved with the time of the poll, so a changed interval applies to the next
  // poll, whichever process receives it.
  c->Run("recordPoll", {deviceCodeHash, now, intervalSeconds});
}

bool PostgresStore::UserCodePending(const std::string& userCode, std::int64_t now) {
  Lease c(*this);
  // Pending means not yet decided and not expired; an unknown code gives false as well.
  return c->Run("userCodePending", {userCode, now}).count() > 0;
}

bool PostgresStore::DecideUserCode(const std::string& userCode, bool approve,
                                   const std::string& providerUserId, std::int64_t now) {
  Lease c(*this);
  int status = static_cast<int>(approve ? DeviceCode::Status::Approved : DeviceCode::Status::Denied);
  // The condition sits in the UPDATE itself, so of two decisions on one code the first wins. False
  // means the code is unknown, expired or already decided.
  return c->Run("decideUserCode", {userCode, status, providerUserId, now}).Changed() == 1;
}

bool PostgresStore::RedeemDeviceCode(const Sha256Digest& deviceCodeHash) {
  Lease c(*this);
  // One UPDATE moves an approved code to redeemed. When two polls arrive together, the second
  // waits for the row, finds the status changed and updates nothing, so one of them gets true.
  return c->Run("redeemDeviceCode", {deviceCodeHash}).Changed() == 1;
}

}  // namespace Velorin::Server
