#include "screens/word_cloud_object.h"

#include <cmath>

#include "platform/engine/handle.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/tween.h"

namespace Velorin {

void WordCloudObject::Awake() {
  designed_ = rectTransform()->anchoredPosition;
  parentSize_ = ParentSize();
  xStartPos = rectTransform()->position().x;
}

Vector2 WordCloudObject::ParentSize() const {
  RectTransform* parent = rectTransform()->parent();
  return parent ? parent->size() : Vector2{};
}

void WordCloudObject::Update() {
  const Vector2 size = ParentSize();
  if (std::abs(size.x - parentSize_.x) < 0.5f && std::abs(size.y - parentSize_.y) < 0.5f) return;
  // The layout moved the designed place: the word is put back there and starts over, at once.
  parentSize_ = size;
  RectTransform* rt = rectTransform();
  Tweens::Kill(rt, false);
  rt->anchoredPosition = designed_;
  rt->localScale = {1, 1};
  xStartPos = rt->position().x;
  StartMoving();
}

void WordCloudObject::OnEnable() {
  RectTransform* rt = rectTransform();
  // Killed, not completed: a word shown again starts over from its designed place.
  if (Tweens::IsTweening(rt)) Tweens::Kill(rt, false);
  // The wait is a tween of the word's own rectangle, so hiding and showing the word again
  // within it cancels it with the rest.
  Handle<WordCloudObject> self(this);
  Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f, rt)
      .SetDelay(kStartDelay)
      .SetUpdate(true)
      .OnComplete([self] {
        if (self) self->StartMoving();
      });
}

void WordCloudObject::StartMoving() {
  RectTransform* rt = rectTransform();
  rt->SetPosition({xStartPos, rt->position().y});
  if (Random::Range(0, 100) >= 50) positiveOrNegative = -1;

  Tweens::To([rt] { return rt->position().x; },
             [rt](float x) {
               rt->SetPosition({x, rt->position().y});
             },
             xStartPos + positiveOrNegative * kDrift, Random::Range(kMinDuration, kMaxDuration), rt)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true);

  const float breath = Random::Range(0, 100) >= 50 ? 0.8f : 1.2f;
  Tweens::Scale(rt, breath, Random::Range(kMinDuration, kMaxDuration))
      .SetEase(Ease::InOutCubic)
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true);

  Tweens::Shake(rt, kShakeDuration, 0.2f, 10, 90, true).SetUpdate(true);
}

}  // namespace Velorin
