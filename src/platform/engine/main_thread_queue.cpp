/*
 * Holds posted functions in one mutex-guarded vector. The lock covers access to that vector, while
 * the functions themselves are run or dropped after it is released.
 */
#include "platform/engine/main_thread_queue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Velorin {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.work.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
  Queue& q = TheQueue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    // The swap leaves an empty queue behind, so work that calls Post neither deadlocks nor grows
    // the vector being looped over.
    batch.swap(q.work);
  }
  for (auto& work : batch) work();
}

std::size_t MainThreadQueue::Pending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.work.size();
}

void MainThreadQueue::Clear() {
  Queue& q = TheQueue();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.work);
  }
  // Destroyed outside the lock: a dropped piece of work may own something that posts.
}

}  // namespace Velorin
