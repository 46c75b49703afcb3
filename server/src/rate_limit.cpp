/*
 * Spends tokens from rate-limit buckets, held either in this process's map or in a PostgreSQL
 * table. RateLimiter::Take hands the call to the shared buckets when it has them, else does the
 * same arithmetic under its own mutex. PostgresBuckets::Take borrows an idle connection, revives
 * it if needed, runs one prepared statement and gives the connection back however it leaves. Both
 * return 0 for a granted request and otherwise at least one whole second to wait.
 */
#include "rate_limit.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>

#include "store.h"

namespace Velorin::Server {
namespace {

constexpr std::size_t kDropAbove = 10000;

// One bucket a row. A take refills the bucket for the time since its last change (never
// backwards: two takes racing for one row are serialised by its lock, and the later one may
// carry the earlier statement time), then spends a token when a whole one is there.
constexpr const char* kMakeTable =
    "CREATE UNLOGGED TABLE IF NOT EXISTS velorin_rate_buckets("
    " bucket TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL, at TIMESTAMPTZ NOT NULL,"
    " per_second DOUBLE PRECISION NOT NULL, burst DOUBLE PRECISION NOT NULL, granted BOOLEAN NOT NULL)";
constexpr const char* kTake =
    "WITH fill AS (SELECT now() AS t) "
    "INSERT INTO velorin_rate_buckets AS b(bucket, tokens, at, per_second, burst, granted) "
    "SELECT $1, $3::float8 - 1, t, $2::float8, $3::float8, true FROM fill "
    "ON CONFLICT (bucket) DO UPDATE SET "
    " granted = least(EXCLUDED.burst, b.tokens + greatest(0, extract(epoch FROM EXCLUDED.at - b.at))"
    "           * EXCLUDED.per_second) >= 1,"
    " tokens = least(EXCLUDED.burst, b.tokens + greatest(0, extract(epoch FROM EXCLUDED.at - b.at))"
    "           * EXCLUDED.per_second)"
    "   - CASE WHEN least(EXCLUDED.burst, b.tokens + greatest(0, extract(epoch FROM EXCLUDED.at - b.at))"
    "           * EXCLUDED.per_second) >= 1 THEN 1 ELSE 0 END,"
    " at = greatest(b.at, EXCLUDED.at), per_second = EXCLUDED.per_second, burst = EXCLUDED.burst "
    "RETURNING granted, tokens, per_second";
// Buckets that have filled up again say nothing a fresh one would not.
constexpr const char* kSweep =
    "DELETE FROM velorin_rate_buckets WHERE tokens + extract(epoch FROM now() - at) * per_second >= burst";

}  // namespace

struct PostgresBuckets::Connection {
  PGconn* db = nullptr;
  // Set by Run and cleared by Revive; an SQL error on a working connection leaves it false.
  bool broken = false;
  std::chrono::steady_clock::time_point lastAttempt;
  ~Connection() {
    if (db) PQfinish(db);
  }
  // The result of one command, or StoreError (busy) with the connection marked broken.
  PGresult* Run(const char* sql, int count = 0, const char* const* values = nullptr, bool prepared = false) {
    PGresult* r = prepared ? PQexecPrepared(db, sql, count, values, nullptr, nullptr, 0)
                           : PQexecParams(db, sql, count, nullptr, values, nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
    // The text belongs to the result, so it is copied before PQclear frees it.
    std::string message = PQresultErrorMessage(r);
    PQclear(r);
    if (PQstatus(db) != CONNECTION_OK) broken = true;
    throw StoreError("rate limit buckets: " + message, true);
  }
};

std::unique_ptr<PostgresBuckets::Connection> PostgresBuckets::Open(bool makeTable) {
  auto c = std::make_unique<Connection>();
  c->db = PQconnectdb(connection_.c_str());
  if (PQstatus(c->db) != CONNECTION_OK) {
    throw StoreError(std::string("rate limit buckets: ") + PQerrorMessage(c->db), true);
  }
  // Otherwise CREATE TABLE IF NOT EXISTS prints a notice whenever the table is already there.
  PQclear(c->Run("SET client_min_messages = warning"));
  // Counters need no durable commit: a lost last take is a token given back.
  PQclear(c->Run("SET synchronous_commit = off"));
  if (makeTable) {
    // Several processes starting at once would race on the catalogue otherwise.
    PQclear(c->Run("SELECT pg_advisory_lock(8471)"));
    try {
      PQclear(c->Run(kMakeTable));
    } catch (...) {
      PQclear(c->Run("SELECT pg_advisory_unlock(8471)"));
      throw;
    }
    PQclear(c->Run("SELECT pg_advisory_unlock(8471)"));
  }
  // Prepared statements belong to one session, so each new connection prepares its own, after the
  // table exists.
  PGresult* prepared = PQprepare(c->db, "take", kTake, 0, nullptr);
  bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
  std::string message = PQresultErrorMessage(prepared);
  PQclear(prepared);
  if (!ok) throw StoreError("rate limit buckets: preparing: " + message, true);
  return c;
}

PostgresBuckets::PostgresBuckets(const std::string& connection, int connections) : connection_(connection) {
  lastSweep_ = std::chrono::steady_clock::now();
  // Only the first connection makes the table; the others are opened after it and find it there.
  for (int i = 0; i < connections; ++i) idle_.push_back(Open(i == 0));
}

// Defined here because destroying idle_ needs the complete Connection type.
PostgresBuckets::~PostgresBuckets() = default;

void PostgresBuckets::Revive(Connection& c) {
  if (!c.broken && PQstatus(c.db) == CONNECTION_OK) {
    // Reading pending input lets libpq notice that the server closed an idle connection, which
    // PQstatus alone would still report as good.
    PQconsumeInput(c.db);
    if (PQstatus(c.db) == CONNECTION_OK) return;
  }
  auto now = std::chrono::steady_clock::now();
  if (now - c.lastAttempt < std::chrono::milliseconds(250))
    throw StoreError("rate limit buckets: unreachable", true);
  // Noted before Open, so that a failed attempt also starts the 250 ms pause for this connection.
  c.lastAttempt = now;
  std::unique_ptr<Connection> fresh = Open(false);
  // The old handle moves into fresh, whose destructor closes it, while the pooled object stays the
  // same.
  std::swap(c.db, fresh->db);
  c.broken = false;
}

int PostgresBuckets::Take(const std::string& bucket, RateLimit limit) {
  std::unique_ptr<Connection> c;
  bool sweep = false;
  {
    std::unique_lock lock(mutex_);
    idleChanged_.wait(lock, [&] { return !idle_.empty(); });
    c = std::move(idle_.back());
    idle_.pop_back();
    auto now = std::chrono::steady_clock::now();
    if (now - lastSweep_ > std::chrono::seconds(30)) {
      // Set under the mutex, so one take per interval does the sweep, and runs it after the lock
      // is released.
      lastSweep_ = now;
      sweep = true;
    }
  }
  // Declared after c and so destroyed before it: the connection returns to the pool on every exit,
  // including a throw from Revive or Run.
  struct GiveBack {
    PostgresBuckets& owner;
    std::unique_ptr<Connection>& c;
    ~GiveBack() {
      std::lock_guard lock(owner.mutex_);
      owner.idle_.push_back(std::move(c));
      owner.idleChanged_.notify_one();
    }
  } giveBack{*this, c};
  Revive(*c);
  if (sweep) PQclear(c->Run(kSweep));
  const std::string perSecond = std::to_string(limit.perMinute / 60.0);
  const std::string burst = std::to_string(limit.burst);
  const char* values[] = {bucket.c_str(), perSecond.c_str(), burst.c_str()};
  PGresult* r = c->Run("take", 3, values, true);
  if (PQntuples(r) != 1) {
    PQclear(r);
    throw StoreError("rate limit buckets: no row returned", true);
  }
  bool granted = std::string_view(PQgetvalue(r, 0, 0)) == "t";
  double tokens = std::strtod(PQgetvalue(r, 0, 1), nullptr);
  double rate = std::strtod(PQgetvalue(r, 0, 2), nullptr);
  PQclear(r);
  if (granted) return 0;
  // A refusal means less than one token: with 0.25 left at 0.5 a second, 0.75 / 0.5 = 1.5 s,
  // rounded up to 2.
  double wait = rate > 0 ? (1.0 - tokens) / rate : 3600.0;
  return std::max(1, static_cast<int>(std::ceil(wait)));
}

int RateLimiter::Take(const std::string& key, Clock::time_point now) {
  if (shared_) return shared_->Take(name_ + ":" + key, limit_);
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kDropAbove) DropFullBuckets(now);
  double perSecond = limit_.perMinute / 60.0;
  // An unknown key starts with a full burst, which is what lets DropFullBuckets forget full
  // buckets without changing any answer.
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{limit_.burst, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    double seconds = std::chrono::duration<double>(now - bucket.last).count();
    bucket.tokens = std::min(limit_.burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
    bucket.last = now;
  }
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  double wait = perSecond > 0 ? (1.0 - bucket.tokens) / perSecond : 3600.0;
  return std::max(1, static_cast<int>(std::ceil(wait)));
}

// The caller holds mutex_. At 1 token a second and a burst of 20, a bucket left at 5 is dropped
// once 15 s have passed.
void RateLimiter::DropFullBuckets(Clock::time_point now) {
  double perSecond = limit_.perMinute / 60.0;
  std::erase_if(buckets_, [&](const auto& entry) {
    double seconds = std::chrono::duration<double>(now - entry.second.last).count();
    return entry.second.tokens + seconds * perSecond >= limit_.burst;
  });
}

}  // namespace Velorin::Server
