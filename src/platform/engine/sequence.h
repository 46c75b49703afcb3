#pragma once
// Delayed sequences: C++20 coroutines that run on the main thread as steps with waits between
// them. Write a component method returning Sequence and co_await one of the waits below:
//
//   Sequence Screen_Quiz::QuizEnd() {
//     co_await WaitForSeconds(2);
//     ShowResults();
//   }
//   StartSequence(QuizEnd());
//
// Frame by frame: timed and condition waits resume after every Update of the frame in which they
// are due; WaitForEndOfFrame resumes after the frame has been drawn; NextFrame resumes in the
// following frame's sequence step.
#include <coroutine>
#include <exception>
#include <functional>

namespace Velorin {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  float until = 0;  // game or real time at which a timed wait is due
  long frame = 0;   // frame in which the wait began
  std::function<bool()> condition;
};

class Sequence {
 public:
  struct promise_type {
    WaitState wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Hands the coroutine over to the frame loop.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// Shared by every wait: stores what the sequence waits for in its promise.
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};

WaitAwaiter WaitForSeconds(float seconds);          // game time, slowed by the time scale
WaitAwaiter WaitForSecondsRealtime(float seconds);  // real time
WaitAwaiter NextFrame();
WaitAwaiter WaitForEndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace Velorin
