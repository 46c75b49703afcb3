/*
 * Draws integers and floats from one generator, so InitState restarts both kinds of draw together.
 */
#include "platform/engine/random.h"

#include <random>

namespace Velorin {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

int Random::Range(int a, int b) {
  // The distribution needs a <= b - 1, so empty ranges return early; Range(0, 3) gives 0, 1 or 2.
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(Generator());
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  return a + (b - a) * value();
}

float Random::value() { return static_cast<float>(Generator()()) / static_cast<float>(std::mt19937::max()); }

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace Velorin
