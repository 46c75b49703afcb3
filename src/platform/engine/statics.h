#pragma once
// Process-wide state (manager instances, static events, current records) registers here and is
// reset when a world is torn down, so every world, and so every test, starts clean.
#include <functional>

namespace Velorin {

class Statics {
 public:
  static void OnReset(std::function<void()> reset);
  static void ResetAll();
};

// The static `Instance` of a manager: a plain pointer that is cleared at tear-down.
template <class T>
class StaticInstance {
 public:
  StaticInstance() {
    Statics::OnReset([this] { ptr_ = nullptr; });
  }
  StaticInstance(const StaticInstance&) = delete;
  StaticInstance& operator=(const StaticInstance&) = delete;
  StaticInstance& operator=(T* p) {
    ptr_ = p;
    return *this;
  }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  bool operator==(const T* p) const { return ptr_ == p; }

 private:
  T* ptr_ = nullptr;
};

// Any other static value, set back to its initial value at tear-down.
template <class T>
class StaticValue {
 public:
  StaticValue() : StaticValue(T{}) {}
  explicit StaticValue(T initial) : initial_(initial), value_(initial) {
    Statics::OnReset([this] { value_ = initial_; });
  }
  StaticValue(const StaticValue&) = delete;
  StaticValue& operator=(const StaticValue&) = delete;
  StaticValue& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  T& get() { return value_; }
  const T& get() const { return value_; }
  operator const T&() const { return value_; }
  T* operator->() { return &value_; }

 private:
  T initial_;
  T value_;
};

}  // namespace Velorin
