/*
 * Draws the chosen part of a texture stretched over the object's rectangle, or a plain tinted
 * rectangle while there is no texture.
 */
#include "platform/ui/raw_image.h"

#include "platform/engine/rect_transform.h"
#include "platform/ui/painter.h"

namespace Velorin {

void RawImage::SetNativeSize() {
  if (!texture || !rectTransform()) return;
  rectTransform()->SetSizeWithCurrentAnchors({static_cast<float>(texture->width()) * uvRect.width,
                                              static_cast<float>(texture->height()) * uvRect.height});
}

void RawImage::Draw(Painter& painter) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect dest = rt->worldRect();
  Color tint = WithAlpha(drawColor(), painter.alpha());
  if (tint.a <= 0 || dest.width <= 0 || dest.height <= 0) return;
  if (!texture) {
    painter.FillRect(dest, tint);
    return;
  }
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // uvRect counts from the bottom but the source rows count from the top, so its upper edge
  // becomes the first row: y 0 and height 0.25 of a 100 pixel high texture give rows 75 to 100.
  Rect source{uvRect.x * w, (1 - uvRect.yMax()) * h, uvRect.width * w, uvRect.height * h};
  painter.DrawTexture(texture, source, dest, tint);
}

}  // namespace Velorin
