/*
 * Collects the roots of the active and the persistent scene, leaves out those about to be
 * destroyed, and sorts them by canvas order.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace Velorin {

std::vector<GameObject*> Canvas::RootsInDrawOrder(const World& world) {
  std::vector<GameObject*> roots;
  for (Scene* scene : {world.activeScene(), world.persistentScene()}) {
    if (!scene) continue;
    for (auto* r : scene->GetRootGameObjects())
      if (!r->destroyPending()) roots.push_back(r);
  }
  auto order = [](const GameObject* o) {
    auto* canvas = o->GetComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
  };
  // The sort must be stable to keep scene order among equals: orders 5, none, 0, -1 become -1,
  // none, 0, 5.
  std::stable_sort(roots.begin(), roots.end(),
                   [&](const GameObject* a, const GameObject* b) { return order(a) < order(b); });
  return roots;
}

}  // namespace Velorin
