#pragma once
// The base of every behaviour attached to a GameObject, and its lifecycle:
//   Awake      once, when its object is first active in the hierarchy (at once for an object
//              that is active when the component is added to a loaded scene; for an object that
//              starts hidden, when it is first shown). A scene load runs every Awake first.
//   OnEnable   each time its object becomes active in the hierarchy (right after Awake the first
//              time); OnDisable each time it stops being active, and before OnDestroy.
//   Start      once, before its first Update; a scene load runs every Start after every Awake.
//   Update     every frame while its object is active in the hierarchy and the component enabled.
//   OnLayout   every frame after tweens, before drawing.
//   OnDestroy  when the object or the component is really destroyed (at the end of the frame).
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"

namespace Velorin {

class GameObject;
class RectTransform;
class Component;

// Instantiate calls VisitReferences on every copied component; a component passes each of its
// fields that refers to an object or component, and references into the copied subtree are
// pointed at the copies.
class ReferenceMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }

  template <class T>
  void operator()(T*& ref) const {
    if (!ref) return;
    auto it = map_.find(static_cast<const Object*>(ref));
    if (it != map_.end()) ref = static_cast<T*>(it->second);
  }

  template <class T>
  void operator()(Handle<T>& ref) const {
    T* p = ref.get();
    (*this)(p);
    ref = Handle<T>(p);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

class Component : public Object {
 public:
  Component() = default;
  // Copies carry the fields of derived components, never the engine's bookkeeping.
  Component(const Component& other) : Object(other), enabled(other.enabled), kinds_(other.kinds_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  RectTransform* rectTransform() const;
  // Defined in game_object.h: include it where this is called.
  template <class T>
  T* GetComponent() const;

  // Disabled components get no Update and are neither drawn nor hit by the pointer.
  bool enabled = true;
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnLayout() {}
  virtual void OnDestroy() {}
  virtual void VisitReferences(ReferenceMap&) {}

  // Bits a room sets in the constructors of its own kinds of component, so that a walk over
  // every object at every frame finds them without a dynamic_cast (see ui/component_kinds.h).
  // Copies keep them.
  std::uint8_t kinds() const { return kinds_; }

  // Runs the sequence's steps up to its first wait at once; the rest run from the frame loop.
  // Every sequence of a component stops when its object stops being active.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

  // Subscribes a method of this component to `event` until the component is destroyed (after
  // its OnDestroy), or the event is gone, whichever comes first. Listening again with the same
  // method keeps one subscription, so a Listen in OnEnable does not pile up calls.
  template <class T, class... Args, class... Params>
  void Listen(Event<Args...>& event, void (T::*method)(Params...)) {
    static_assert(std::is_base_of_v<Component, T>);
    MethodKey key{};
    static_assert(sizeof(method) <= sizeof(key));
    std::memcpy(key.data(), &method, sizeof(method));
    for (const auto& s : subscriptions_)
      if (s.first.eventKey() == event.key() && s.second == key) return;
    T* self = static_cast<T*>(this);
    subscriptions_.emplace_back(event.Subscribe([self, method](Args... args) { (self->*method)(args...); }),
                                key);
  }
  // The same for any callable; each call adds one more listener.
  template <class... Args, class F>
  void Listen(Event<Args...>& event, F&& listener) {
    subscriptions_.emplace_back(event.Subscribe(std::forward<F>(listener)), MethodKey{});
  }

 protected:
  void AddKinds(std::uint8_t kinds) { kinds_ |= kinds; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  std::uint8_t kinds_ = 0;
  bool awoken_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  Component* (*cloner_)(const Component&) = nullptr;

  // The bytes of a listening method: two Listen calls with the same method compare equal. A
  // member function pointer is at most two words on the compilers we build with.
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  void CancelSubscriptions();
  std::vector<std::pair<Subscription, MethodKey>> subscriptions_;
};

}  // namespace Velorin
