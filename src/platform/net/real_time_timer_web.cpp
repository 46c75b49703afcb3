// The browser's form of the real-time timer: the browser's own timeouts wake it, so it needs no
// thread of its own; what comes due is posted to the main-thread queue as on the native timer.
#include <emscripten/eventloop.h>

#include <set>
#include <utility>

#include "platform/net/real_time_timer.h"

namespace Velorin {
namespace {

// Timers alive now: a timeout that fires after its timer is gone does nothing.
std::set<RealTimeTimer*>& LiveTimers() {
  static std::set<RealTimeTimer*> timers;
  return timers;
}

}  // namespace

RealTimeTimer::RealTimeTimer() { LiveTimers().insert(this); }

RealTimeTimer::~RealTimeTimer() {
  stopping_ = true;
  LiveTimers().erase(this);
  waiting_.clear();
}

void RealTimeTimer::PostAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  waiting_.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
  emscripten_set_timeout(
      [](void* self) {
        auto* timer = static_cast<RealTimeTimer*>(self);
        if (LiveTimers().contains(timer)) timer->Run();
      },
      static_cast<double>(delay.count()), this);
}

// Posts everything that has come due.
void RealTimeTimer::Run() {
  const auto now = std::chrono::steady_clock::now();
  while (!waiting_.empty() && waiting_.begin()->first <= now) {
    std::function<void()> work = std::move(waiting_.begin()->second);
    waiting_.erase(waiting_.begin());
    posted_.Post(std::move(work));
  }
}

}  // namespace Velorin
