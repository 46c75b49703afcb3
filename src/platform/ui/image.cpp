#include "platform/ui/image.h"

#include <algorithm>

#include "platform/engine/rect_transform.h"

namespace Velorin {

void Image::SetNativeSize() {
  if (!sprite || !rectTransform()) return;
  rectTransform()->SetSizeWithCurrentAnchors(sprite->nativeSize());
}

Rect Image::drawRect() const {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  if (!preserveAspect || type != Type::Simple || !sprite) return r;
  Vector2 native = sprite->nativeSize();
  if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = native.x / native.y;
  float rectRatio = r.width / r.height;
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
  }
  float w = r.height * spriteRatio;
  return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

float Image::MinSize(Axis axis) const {
  if (!sprite || type != Type::Sliced) return 0;
  float scale = 100 / sprite->pixelsPerUnit;
  const auto& b = sprite->border;
  return (axis == Axis::Horizontal ? b.left + b.right : b.bottom + b.top) * scale;
}

float Image::PreferredSize(Axis axis) const {
  if (!sprite) return 0;
  Vector2 native = sprite->nativeSize();
  return axis == Axis::Horizontal ? native.x : native.y;
}

}  // namespace Velorin
