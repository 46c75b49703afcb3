#pragma once
// Token buckets: each key may spend `burst` requests at once and earns them back at a steady
// rate. A refused request learns how many whole seconds to wait (the Retry-After value). One
// limiter holds the buckets of one class of requests; keys of other players are untouched, so
// one player running out never slows another.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velorin::Server {

struct RateLimit {
  double perMinute = 60;
  double burst = 20;
};

// Buckets kept outside the process, so that every process of a cluster spends from the same
// one: a player sent to another process (or to a restarted one) finds the bucket it left.
class SharedBuckets {
 public:
  virtual ~SharedBuckets() = default;
  // Spends one token of the bucket named `bucket`, as RateLimiter::Take does. Throws
  // StoreError (busy) when the buckets cannot be reached; the request is then refused with 503
  // rather than let through uncounted.
  virtual int Take(const std::string& bucket, RateLimit limit) = 0;
};

// The buckets in a PostgreSQL table (UNLOGGED: no write-ahead log for counters, kept over a
// clean restart of the database and emptied by a crash of it, which at worst lets each player
// a fresh burst). Times are the database's clock, so the hosts' clocks never matter. Each take
// is one statement on one of a few connections of its own; a connection found broken is made
// again at most every 250 ms, and takes in between fail at once.
class PostgresBuckets final : public SharedBuckets {
 public:
  // Makes the table when it is missing. Throws StoreError when the database cannot be reached.
  explicit PostgresBuckets(const std::string& connection, int connections = 8);
  ~PostgresBuckets() override;
  int Take(const std::string& bucket, RateLimit limit) override;

 private:
  struct Connection;
  std::unique_ptr<Connection> Open(bool makeTable);
  void Revive(Connection& c);

  std::string connection_;
  std::mutex mutex_;
  std::condition_variable idleChanged_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::chrono::steady_clock::time_point lastSweep_;
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateLimit limit) : limit_(limit) {}
  // With `shared`, the buckets are kept there under "NAME:KEY" and this limiter holds none.
  RateLimiter(RateLimit limit, std::string name, SharedBuckets* shared)
      : limit_(limit), name_(std::move(name)), shared_(shared) {}

  // Spends one token of `key`; 0 when the request may go on, else the seconds to wait (≥ 1).
  int Take(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };

  // Buckets that have filled up again say nothing a fresh one would not, so they are dropped
  // once there are many: the map stays bounded by the keys active within one refill time.
  void DropFullBuckets(Clock::time_point now);

  RateLimit limit_;
  std::string name_;
  SharedBuckets* shared_ = nullptr;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace Velorin::Server
