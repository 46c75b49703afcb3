/*
 * Callers queue entries held on their own stacks; one takes the whole queue, runs the commit for
 * it, then marks the entries done and wakes the rest.
 */
#include "group_commit.h"

namespace Velorin::Server {

GroupCommit::Item GroupCommit::Submit(const ScoreEvent& event, std::int64_t now, const CommitGroup& commit) {
  Pending mine;
  mine.item.event = &event;
  mine.item.now = now;
  std::unique_lock lock(mutex_);
  queue_.push_back(&mine);
  while (!mine.done) {
    if (committing_) {
      changed_.wait(lock);
      continue;
    }
    // No commit is running: this caller commits everything waiting, its own event included.
    committing_ = true;
    std::vector<Pending*> group;
    group.swap(queue_);
    // Released during the commit, so new callers can queue for the next group.
    lock.unlock();
    std::vector<Item*> items;
    items.reserve(group.size());
    for (Pending* pending : group) items.push_back(&pending->item);
    ++groups_;
    events_ += static_cast<std::int64_t>(items.size());
    std::exception_ptr error;
    try {
      commit(items);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    // Marked under the lock: a woken caller returns and its entry is gone.
    for (Pending* pending : group) {
      pending->error = error;
      pending->done = true;
    }
    committing_ = false;
    changed_.notify_all();
  }
  if (mine.error) std::rethrow_exception(mine.error);
  return mine.item;
}

}  // namespace Velorin::Server
