#include "platform/engine/random.h"

#include <cstdint>
#include <random>

namespace Velorin {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

// The mapping into a range is written out (Lemire's multiply-and-shift with its rejection of the
// uneven low part, as GCC's library does it) rather than left to the standard library, whose
// libraries differ: a seeded run draws the same game on the desktop and in the browser.
int Random::Range(int a, int b) {
  if (b <= a) return a;
  const std::uint32_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  std::uint64_t product = std::uint64_t{Generator()()} * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = std::uint64_t{Generator()()} * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  return a + (b - a) * value();
}

float Random::value() { return static_cast<float>(Generator()()) / static_cast<float>(std::mt19937::max()); }

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace Velorin
