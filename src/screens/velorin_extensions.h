#pragma once
// Small helpers on the engine's types.
namespace Velorin {

class RectTransform;

struct VelorinExtensions {
  // Back to scale one, the anchored origin and no rotation, as a scrolled list's content starts.
  static void Reset(RectTransform& t);
};

}  // namespace Velorin
