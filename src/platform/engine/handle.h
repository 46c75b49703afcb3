#pragma once
// A handle to an engine object (a GameObject or a Component) that can tell whether its target
// still exists. Destroyed objects read as gone once the frame that destroyed them has ended.
#include <memory>

namespace Velorin {

// Shared between an object and every handle to it; flipped when the object is really destroyed.
struct Lifeline {
  bool alive = true;
};

class Object {
 public:
  Object() : lifeline_(std::make_shared<Lifeline>()) {}
  // A copy is a new object with a life of its own.
  Object(const Object&) : lifeline_(std::make_shared<Lifeline>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { lifeline_->alive = false; }

  const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

 private:
  std::shared_ptr<Lifeline> lifeline_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target), life_(target ? target->lifeline() : nullptr) {}

  T* get() const { return alive() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool alive() const { return target_ && life_ && life_->alive; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<Lifeline> life_;
};

}  // namespace Velorin
