#pragma once
// Marks the root of a UI tree. Roots are drawn, and hit by the pointer, in the order of their
// canvases' sortingOrder (lower first, so higher ones cover them); roots with equal order, or
// without a canvas (order 0), keep their scene order: the active scene's roots first, then the
// objects that survive scene loads. Within a root, a parent is drawn before its children and a
// child before its later siblings.
#include <vector>

#include "platform/engine/component.h"

namespace Velorin {

class GameObject;
class World;

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // Every root of the world's scenes, hidden ones included, back to front.
  static std::vector<GameObject*> RootsInDrawOrder(const World& world);
};

}  // namespace Velorin
