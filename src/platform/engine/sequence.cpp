/*
 * Manages ownership of coroutine frames and builds the waits that co_await stores in the promise.
 * Timed waits hold an absolute due time: at time 10, WaitForSeconds(2) is due at 12.
 */
#include "platform/engine/sequence.h"

#include "platform/engine/time.h"

namespace Velorin {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    // The frame held so far would leak if its handle were overwritten first.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Sequence::~Sequence() {
  // The handle is null after a move or Release(), so the frame's new owner keeps it.
  if (handle_) handle_.destroy();
}

WaitAwaiter WaitForSeconds(float seconds) {
  return {WaitState{WaitKind::GameSeconds, Time::time() + seconds, Time::frameCount(), {}}};
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {WaitState{WaitKind::RealSeconds, Time::unscaledTime() + seconds, Time::frameCount(), {}}};
}

WaitAwaiter NextFrame() { return {WaitState{WaitKind::NextFrame, 0, Time::frameCount(), {}}}; }

WaitAwaiter WaitForEndOfFrame() { return {WaitState{WaitKind::EndOfFrame, 0, Time::frameCount(), {}}}; }

WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitState{WaitKind::Until, 0, Time::frameCount(), std::move(condition)}};
}

}  // namespace Velorin
