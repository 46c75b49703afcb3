#pragma once
// Work handed to the main thread by worker threads (network answers and the like). Any thread
// may post; the world runs what was posted at one fixed point of its frame (world.h), in the
// order posted. Work posted while the queue is being run waits for the next frame. Tearing a
// world down drops whatever is still waiting.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace Velorin {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted before this call; main thread only.
  static void RunPending();
  // How many posted pieces of work wait to run.
  static std::size_t Pending();
  static void Clear();
  // Called after every Post, on the posting thread: a frame loop asleep until something happens
  // wakes with it (an empty one clears it).
  static void SetWakeHandler(std::function<void()> wake);
};

// Counts a facility's own work on its way to the main thread, so it can tell whether any still
// waits: each piece counts from its mark until it has run, or has been dropped unrun (a world torn
// down with work still queued). Any thread may take marks.
class PendingWork {
 public:
  // Counts until the mark is destroyed: hand it along with the work (through a worker, say).
  std::shared_ptr<void> Mark() {
    ++*count_;
    return std::shared_ptr<void>(nullptr, [count = count_](void*) { --*count; });
  }
  // Posts `work` to the main-thread queue, counted until it has run.
  void Post(std::function<void()> work) {
    MainThreadQueue::Post([mark = Mark(), work = std::move(work)] { work(); });
  }
  bool Any() const { return *count_ > 0; }

 private:
  std::shared_ptr<std::atomic<int>> count_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace Velorin
