/*
 * Keeps work in a map sorted by due time, which callers fill and one sleeping thread empties; a
 * mutex guards the map and the stop flag.
 */
#include "platform/net/real_time_timer.h"

#include <utility>

#include "platform/engine/main_thread_queue.h"

namespace Velorin {

// The thread may run before the constructor ends, so thread_ must stay the last member declared:
// the lock and the map then already exist.
RealTimeTimer::RealTimeTimer() : thread_([this] { Run(); }) {}

RealTimeTimer::~RealTimeTimer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The dropped work is destroyed here, on the main thread that owns what it holds.
  waiting_.clear();
}

void RealTimeTimer::PostAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    waiting_.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
  }
  wake_.notify_all();
}

void RealTimeTimer::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (waiting_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = waiting_.begin();
    if (first->first > std::chrono::steady_clock::now()) {
      wake_.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> work = std::move(first->second);
    waiting_.erase(first);
    posted_.Post(std::move(work));
  }
}

}  // namespace Velorin
