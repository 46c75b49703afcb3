#pragma once
// Score events committed in groups: a caller whose event arrives while another commit runs
// waits, and the next caller to find no commit running commits everything waiting (its own
// event included) in one transaction, so the events that wait together share one sync. Each
// caller gets its own event's outcome, or the group's error rethrown.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace Velorin::Server {

struct ScoreEvent;

class GroupCommit {
 public:
  struct Item {
    const ScoreEvent* event = nullptr;
    std::int64_t now = 0;
    bool counted = false;  // set by the commit: the event was new
    bool refused = false;  // set by the commit: it would have made one category board too many
  };
  // Commits one group in one transaction, setting each item's `counted`; throws to fail them all.
  using CommitGroup = std::function<void(const std::vector<Item*>& group)>;

  // The caller's own item as the commit left it.
  Item Submit(const ScoreEvent& event, std::int64_t now, const CommitGroup& commit);

  // Groups committed (or failed) so far and the events in them: their ratio is the events one
  // sync of the log serves.
  std::int64_t groups() const { return groups_; }
  std::int64_t events() const { return events_; }

 private:
  struct Pending {
    Item item;
    bool done = false;
    std::exception_ptr error;
  };

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Pending*> queue_;
  bool committing_ = false;
  std::atomic<std::int64_t> groups_{0};
  std::atomic<std::int64_t> events_{0};
};

}  // namespace Velorin::Server
