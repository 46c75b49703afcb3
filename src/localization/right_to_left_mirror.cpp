/*
 * Writes one recorded design back to the live components, either as it was or flipped left to
 * right. Awake takes the record, Start applies it the first time, and each language change runs
 * Apply again. Apply computes from the record and never from what the components currently hold,
 * so repeated calls don't flip anything twice.
 */
#include "localization/right_to_left_mirror.h"

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/image.h"

namespace Velorin {

void RightToLeftMirror::Awake() {
  // A copy of a mirrored object keeps the design it was copied with.
  if (designed_) {
    Listen(LocalizationManager::OnLanguageChanged, &RightToLeftMirror::Apply);
    return;
  }
  if (const Text* label = GetComponent<Text>()) alignment_ = label->alignment;
  if (const Image* image = GetComponent<Image>()) sprite_ = image->sprite;
  if (const Slider* slider = GetComponent<Slider>()) direction_ = slider->direction;
  if (const RectTransform* rt = rectTransform()) {
    anchorMin_ = rt->anchorMin;
    anchorMax_ = rt->anchorMax;
    pivot_ = rt->pivot;
    position_ = rt->anchoredPosition;
  }
  designed_ = true;
  Listen(LocalizationManager::OnLanguageChanged, &RightToLeftMirror::Apply);
}

void RightToLeftMirror::Start() { Apply(); }

void RightToLeftMirror::Apply() {
  // Apply is public: run before Awake, it would overwrite the components with the fields'
  // defaults.
  if (!designed_) return;
  const bool mirror = LocalizationManager::isRightToLeftLanguage();
  if (Text* label = GetComponent<Text>())
    label->alignment = mirror ? MirroredHorizontally(alignment_) : alignment_;
  if (Image* image = GetComponent<Image>(); image && mirroredSprite)
    image->sprite = mirror ? mirroredSprite : sprite_;
  if (Slider* slider = GetComponent<Slider>()) {
    // A bar grows from the side reading starts at.
    using D = Slider::Direction;
    const bool across = direction_ == D::LeftToRight || direction_ == D::RightToLeft;
    slider->direction = !mirror || !across             ? direction_
                        : direction_ == D::LeftToRight ? D::RightToLeft
                                                       : D::LeftToRight;
    slider->SetValueWithoutNotify(slider->value());
  }
  RectTransform* rt = rectTransform();
  if (!mirrorPlacement || !rt) return;
  // Min and max trade places so that min stays the smaller: anchors 0 to 0.25 become 0.75 to 1.
  rt->anchorMin = mirror ? Vector2{1 - anchorMax_.x, anchorMin_.y} : anchorMin_;
  rt->anchorMax = mirror ? Vector2{1 - anchorMin_.x, anchorMax_.y} : anchorMax_;
  rt->pivot = mirror ? Vector2{1 - pivot_.x, pivot_.y} : pivot_;
  // The offset changes sign with the flipped anchors: 20 in from the left edge becomes -20, 20 in
  // from the right.
  rt->anchoredPosition = mirror ? Vector2{-position_.x, position_.y} : position_;
}

}  // namespace Velorin
