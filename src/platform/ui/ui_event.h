#pragma once
// The event of a widget (a button's click, a toggle's or field's value change). It keeps two
// kinds of listeners apart:
//   - scene listeners, set when the scene is built (AddPersistentListener). They belong to the
//     widget's design: Instantiate copies them, pointing each at the copy of its target when the
//     target lies in the copied subtree, and RemoveAllListeners leaves them alone;
//   - code listeners (AddListener), added at run time. A copy starts without them and
//     RemoveAllListeners removes them.
// Invoke runs every scene listener in the order added, then every code listener in the order
// added. Listeners may add or remove listeners while the event runs; additions wait for the next
// Invoke.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"

namespace Velorin {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
  UIEvent& operator=(const UIEvent& other) {
    persistent_ = other.persistent_;
    return *this;
  }

  // A code listener; the id removes exactly it.
  ListenerId AddListener(Listener listener) { return runtime_.Add(std::move(listener)); }
  void RemoveListener(ListenerId id) { runtime_.Remove(id); }
  // Removes every code listener; scene listeners stay.
  void RemoveAllListeners() { runtime_.RemoveAll(); }

  // A scene listener that calls `call(target, args...)`: a member function of the target's type
  // or any callable taking a T* first. It is skipped once the target is destroyed.
  template <class T, class F>
  void AddPersistentListener(T* target, F call) {
    static_assert(std::is_base_of_v<Object, T>);
    Persistent p;
    p.target = Handle<Object>(target);
    p.targeted = true;
    p.call = [call](Object* o, Args... args) { std::invoke(call, static_cast<T*>(o), args...); };
    persistent_.push_back(std::move(p));
  }
  // A scene listener without a target object; copies share the callable as it is.
  void AddPersistentListener(Listener listener) {
    Persistent p;
    p.call = [listener = std::move(listener)](Object*, Args... args) { listener(args...); };
    persistent_.push_back(std::move(p));
  }
  void RemoveAllPersistentListeners() { persistent_.clear(); }

  std::size_t persistentListenerCount() const { return persistent_.size(); }
  std::size_t listenerCount() const { return runtime_.ListenerCount(); }
  bool HasListeners() const { return !persistent_.empty() || runtime_.HasListeners(); }

  void Invoke(Args... args) {
    // A snapshot, so that a listener changing the scene listeners does not disturb this walk.
    auto persistent = persistent_;
    for (auto& p : persistent) {
      if (!p.targeted || p.target.alive()) p.call(p.target.get(), args...);
    }
    runtime_.Raise(args...);
  }

  // Called from the owner's VisitReferences.
  void VisitReferences(ReferenceMap& map) {
    for (auto& p : persistent_) map(p.target);
  }

 private:
  struct Persistent {
    Handle<Object> target;
    std::function<void(Object*, Args...)> call;
    bool targeted = false;
  };

  std::vector<Persistent> persistent_;
  Event<Args...> runtime_;
};

}  // namespace Velorin
