#pragma once
// Token buckets: each key may spend `burst` requests at once and earns them back at a steady
// rate. A refused request learns how many whole seconds to wait (the Retry-After value). One
// limiter holds the buckets of one class of requests; keys of other players are untouched, so
// one player running out never slows another.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Velorin::Server {

struct RateLimit {
  double perMinute = 60;
  double burst = 20;
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateLimit limit) : limit_(limit) {}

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
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace Velorin::Server
