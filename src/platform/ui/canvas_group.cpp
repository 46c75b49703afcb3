/*
 * Folds the canvas groups of an object and its parents into one state. Apply adds one object's
 * groups, so a walk down the tree can carry the state along, while Resolve starts from a single
 * object.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"

namespace Velorin {

CanvasGroupState CanvasGroup::Apply(CanvasGroupState state, const GameObject& object) {
  object.ForEachOfKinds(ComponentKind::kCanvasGroup, [&](const Component& c) {
    const auto& group = static_cast<const CanvasGroup&>(c);
    if (!group.enabled) return;
    // Alphas 0.5 and then 0.8 give 0.4, but 0.8 if the second group resets here.
    if (group.ignoreParentGroups) state = CanvasGroupState{};
    state.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && group.interactable;
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
  });
  return state;
}

CanvasGroupState CanvasGroup::Resolve(const GameObject* object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = object; o; o = o->parent()) chain.push_back(o);
  CanvasGroupState state;
  // Root first, so a reset drops only what lies above.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Apply(state, **it);
  return state;
}

}  // namespace Velorin
