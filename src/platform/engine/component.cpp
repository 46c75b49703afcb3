/*
 * Ties a component to its object and the current world: its activity is derived from the object's
 * hierarchy, and its sequences are handed to the world.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Velorin {

Component::~Component() { CancelSubscriptions(); }

void Component::CancelSubscriptions() {
  // The list is moved out first, so subscriptions_ is already empty while listeners are being
  // removed, and a second call finds nothing to cancel.
  auto subscriptions = std::move(subscriptions_);
  subscriptions_.clear();
  for (auto& s : subscriptions) s.first.Cancel();
}

RectTransform* Component::rectTransform() const {
  return gameObject_ ? gameObject_->rectTransform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
  return enabled && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !World::current()) {
    Log::Error("A sequence cannot start because its object is inactive", gameObject_);
    return;
  }
  World::current()->StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
  if (World::current()) World::current()->StopSequences(*this);
}

}  // namespace Velorin
