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
#include <string>
#include <unordered_map>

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
  Component(const Component& other) : Object(other), enabled(other.enabled) {}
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

  // Runs the sequence's steps up to its first wait at once; the rest run from the frame loop.
  // Every sequence of a component stops when its object stops being active.
  void StartSequence(Sequence sequence);
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  Component* (*cloner_)(const Component&) = nullptr;
};

}  // namespace Velorin
