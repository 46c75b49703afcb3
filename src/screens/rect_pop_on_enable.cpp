#include "screens/rect_pop_on_enable.h"

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/tween.h"

namespace Velorin {

void RectPopOnEnable::Awake() {
  rt = rectTransform();
  startSizeDelta = rt->sizeDelta;
}

void RectPopOnEnable::OnEnable() {
  if (!rt) return;
  // A pop cut short by hiding the object would otherwise finish while it is shown again and
  // show the children too early.
  Tweens::Kill(rt);
  rt->sizeDelta = {0, 0};
  ShowChildren(false);
  const float delay = kFirstDelay + kStagger * static_cast<float>(gameObject()->GetSiblingIndex());
  Handle<RectPopOnEnable> self(this);
  Tweens::Size(rt, startSizeDelta, kGrowDuration).SetDelay(delay).SetUpdate(true).OnComplete([self] {
    if (self) self->ShowChildren(true);
  });
}

void RectPopOnEnable::ShowChildren(bool show) {
  GameObject* object = gameObject();
  for (std::size_t i = 0; i < object->childCount(); ++i) object->GetChild(i)->SetActive(show);
}

}  // namespace Velorin
