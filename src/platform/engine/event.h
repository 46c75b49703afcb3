#pragma once
// Typed events. Listeners run synchronously in the order they were added. A listener may add or
// remove listeners while the event is being raised: removed ones that have not run yet are
// skipped, added ones wait for the next raise.
//
// Components subscribe through Component::Listen, which removes the listener when the component
// is destroyed; an Event may die before its listeners, so a subscription holds only a weak
// reference to the event's list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/statics.h"

namespace Velorin {

using ListenerId = std::uint64_t;

// What a subscriber keeps to remove its listener later: safe after the event itself is gone.
class Subscription {
 public:
  Subscription() = default;
  Subscription(const std::shared_ptr<void>& event, ListenerId id, void (*remove)(void*, ListenerId))
      : event_(event), key_(event.get()), id_(id), remove_(remove) {}

  void Cancel() {
    if (auto event = event_.lock()) remove_(event.get(), id_);
    event_.reset();
  }
  // Tells the events apart: equal to Event::key() of the event subscribed to.
  const void* eventKey() const { return key_; }

 private:
  std::weak_ptr<void> event_;
  const void* key_ = nullptr;
  ListenerId id_ = 0;
  void (*remove_)(void*, ListenerId) = nullptr;
};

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
    auto id = ++core_->nextId;
    core_->entries.push_back(Entry{id, std::make_shared<Listener>(std::move(listener)), true});
    return id;
  }

  // Adds a listener and returns what removes it, also after this event is gone.
  Subscription Subscribe(Listener listener) {
    ListenerId id = Add(std::move(listener));
    return Subscription(core_, id,
                        [](void* core, ListenerId removed) { static_cast<Core*>(core)->Remove(removed); });
  }

  void Remove(ListenerId id) { core_->Remove(id); }

  void RemoveAll() {
    for (auto& e : core_->entries) e.live = false;
    core_->Compact();
  }

  bool HasListeners() const { return ListenerCount() > 0; }

  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& e : core_->entries) n += e.live ? 1 : 0;
    return n;
  }

  // The key that Subscription::eventKey of this event's subscriptions returns.
  const void* key() const { return core_.get(); }

  void Raise(Args... args) {
    // The list stays alive while it is walked, even when a listener destroys the event's owner;
    // the live flags tell which entries were removed meanwhile.
    auto core = core_;
    ++core->raising;
    const std::size_t count = core->entries.size();
    for (std::size_t i = 0; i < count && i < core->entries.size(); ++i) {
      if (!core->entries[i].live) continue;
      auto listener = core->entries[i].fn;  // keeps the callable alive while it runs
      (*listener)(args...);
    }
    --core->raising;
    core->Compact();
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
    bool live;
  };

  struct Core {
    std::vector<Entry> entries;
    ListenerId nextId = 0;
    int raising = 0;

    void Remove(ListenerId id) {
      for (auto& e : entries)
        if (e.id == id) e.live = false;
      Compact();
    }
    void Compact() {
      if (raising > 0) return;
      std::erase_if(entries, [](const Entry& e) { return !e.live; });
    }
  };

  std::shared_ptr<Core> core_ = std::make_shared<Core>();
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
