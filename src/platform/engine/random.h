#pragma once
// The one global uniform random generator. The game never seeds it; tests do.
#include <cstdint>

namespace Velorin {

class Random {
 public:
  // A uniform integer in [a, b); a when b <= a.
  static int Range(int a, int b);
  // A uniform float in [a, b].
  static float Range(float a, float b);
  // A uniform float in [0, 1].
  static float value();
  static void InitState(std::uint32_t seed);
};

}  // namespace Velorin
