#pragma once
// Work handed to the main thread by worker threads (network answers and the like). Any thread
// may post; the world runs what was posted at one fixed point of its frame (world.h), in the
// order posted. Work posted while the queue is being run waits for the next frame. Tearing a
// world down drops whatever is still waiting.
#include <cstddef>
#include <functional>

namespace Velorin {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted before this call; main thread only.
  static void RunPending();
  // How many posted pieces of work wait to run.
  static std::size_t Pending();
  static void Clear();
};

}  // namespace Velorin
