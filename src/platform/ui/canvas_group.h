#pragma once
// Fades and gates a whole subtree: its alpha multiplies the alpha of everything drawn below it,
// and with `interactable` or `blocksRaycasts` off, nothing below can be used or be hit by the
// pointer. Groups multiply down the tree until one that ignores its parents' groups.
#include "platform/engine/component.h"
#include "platform/ui/component_kinds.h"

namespace Velorin {

class GameObject;

// The combined effect of every group from an object up to the root.
struct CanvasGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  CanvasGroup() { AddKinds(ComponentKind::kCanvasGroup); }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The state of `object`, with the groups on it and on all of its parents. Disabled groups do
  // not count.
  static CanvasGroupState Resolve(const GameObject* object);
  // One step down the tree: the state of `object` given the state of its parent.
  static CanvasGroupState Apply(CanvasGroupState parent, const GameObject& object);

  static float EffectiveAlpha(const GameObject* object) { return Resolve(object).alpha; }
  static bool IsInteractable(const GameObject* object) { return Resolve(object).interactable; }
  static bool BlocksRaycasts(const GameObject* object) { return Resolve(object).blocksRaycasts; }
};

}  // namespace Velorin
