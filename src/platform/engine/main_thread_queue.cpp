/*
 * Keeps one process-wide list of work behind a mutex. Posting appends under the lock and then
 * calls the wake handler; running swaps the whole list out and works through it unlocked. No
 * posted work or handler is called while the lock is held.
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
  std::shared_ptr<const std::function<void()>> wake;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  Queue& q = TheQueue();
  std::shared_ptr<const std::function<void()>> wake;
  {
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
    wake = q.wake;
  }
  // Called unlocked, so the handler may itself post; the local shared pointer keeps it alive if
  // another thread replaces it meanwhile.
  if (wake) (*wake)();
}

void MainThreadQueue::SetWakeHandler(std::function<void()> wake) {
  Queue& q = TheQueue();
  auto handler = wake ? std::make_shared<const std::function<void()>>(std::move(wake)) : nullptr;
  std::lock_guard lock(q.mutex);
  q.wake = std::move(handler);
}

void MainThreadQueue::RunPending() {
  Queue& q = TheQueue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    // Work posted by the batch lands in the emptied list and waits for the next call.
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
