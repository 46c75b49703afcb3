/*
 * Buckets refill lazily: Take credits the time since a key's last visit, then spends a token or
 * works out the wait. Its lock also covers DropFullBuckets, which takes none itself.
 */
#include "rate_limit.h"

#include <algorithm>
#include <cmath>

namespace Velorin::Server {
namespace {

constexpr std::size_t kDropAbove = 10000;

}  // namespace

int RateLimiter::Take(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kDropAbove) DropFullBuckets(now);
  double perSecond = limit_.perMinute / 60.0;
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{limit_.burst, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // A time earlier than the last visit adds nothing instead of taking tokens away.
    bucket.tokens = std::min(limit_.burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
    bucket.last = now;
  }
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  // At 6 per minute with half a token left, 0.5 / 0.1 gives 5 seconds.
  double wait = perSecond > 0 ? (1.0 - bucket.tokens) / perSecond : 3600.0;
  return std::max(1, static_cast<int>(std::ceil(wait)));
}

void RateLimiter::DropFullBuckets(Clock::time_point now) {
  double perSecond = limit_.perMinute / 60.0;
  std::erase_if(buckets_, [&](const auto& entry) {
    double seconds = std::chrono::duration<double>(now - entry.second.last).count();
    return entry.second.tokens + seconds * perSecond >= limit_.burst;
  });
}

}  // namespace Velorin::Server
