// Emscripten's C library declares getrandom but has none; the browser's random source is behind
// getentropy (crypto.getRandomValues), which hands out at most 256 bytes a call.
#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include <sys/random.h>

extern "C" ssize_t getrandom(void* buffer, size_t size, unsigned int) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (size_t filled = 0; filled < size;) {
    const size_t chunk = std::min<size_t>(256, size - filled);
    if (getentropy(bytes + filled, chunk) != 0) return -1;
    filled += chunk;
  }
  return static_cast<ssize_t>(size);
}
