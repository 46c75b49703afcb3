#pragma once
// Typed events. Listeners run synchronously in the order they were added. A listener may add or
// remove listeners while the event is being raised: removed ones that have not run yet are
// skipped, added ones wait for the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/statics.h"

namespace Velorin {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  // Listeners belong to the event they were added to: a copy starts with none.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  // Returns an id that removes exactly this listener.
  ListenerId Add(Listener listener) {
    auto id = ++nextId_;
    entries_->push_back(Entry{id, std::make_shared<Listener>(std::move(listener)), true});
    return id;
  }

  void Remove(ListenerId id) {
    for (auto& e : *entries_)
      if (e.id == id) e.live = false;
    Compact();
  }

  void RemoveAll() {
    for (auto& e : *entries_) e.live = false;
    Compact();
  }

  bool HasListeners() const {
    for (const auto& e : *entries_)
      if (e.live) return true;
    return false;
  }

  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& e : *entries_) n += e.live ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    // Raising walks a snapshot of ids; the shared list tells which are still live.
    auto entries = entries_;
    ++raising_;
    const std::size_t count = entries->size();
    for (std::size_t i = 0; i < count && i < entries->size(); ++i) {
      if (!(*entries)[i].live) continue;
      auto listener = (*entries)[i].fn;  // keeps the callable alive while it runs
      (*listener)(args...);
    }
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
    bool live;
  };

  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(*entries_, [](const Entry& e) { return !e.live; });
  }

  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  ListenerId nextId_ = 0;
  int raising_ = 0;
};

// An event that lives in static storage: its listeners are dropped when a world is torn down.
template <class... Args>
class StaticEvent : public Event<Args...> {
 public:
  StaticEvent() {
    Statics::OnReset([this] { this->RemoveAll(); });
  }
  StaticEvent(const StaticEvent&) = delete;
  StaticEvent& operator=(const StaticEvent&) = delete;
};

}  // namespace Velorin
