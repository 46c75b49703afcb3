#pragma once
// Hands work to the main thread after a wait in real time (back-offs of the network
// facilities). One thread sleeps until the earliest deadline, then posts that work to the
// MainThreadQueue, so the work runs at the frame's fixed point like any network answer. Nothing
// polls, and the main thread never waits. Destroying the timer drops what has not come due and
// joins its thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/main_thread_queue.h"

namespace Velorin {

class RealTimeTimer {
 public:
  RealTimeTimer();
  ~RealTimeTimer();
  RealTimeTimer(const RealTimeTimer&) = delete;
  RealTimeTimer& operator=(const RealTimeTimer&) = delete;

  // Posts `work` to the main thread once `delay` has passed.
  void PostAfter(std::chrono::milliseconds delay, std::function<void()> work);
  // Work that has come due and waits on the main-thread queue to run.
  bool Posted() const { return posted_.Any(); }

 private:
  void Run();

  PendingWork posted_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Velorin
