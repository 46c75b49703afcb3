/*
 * Builds sprites whose rectangle lies inside their texture, and converts that rectangle to texture
 * fractions and to a size at 100 pixels per unit.
 */
#include "platform/ui/sprite.h"

#include <algorithm>

namespace Velorin {

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                         SpriteBorder border) {
  auto sprite = std::make_shared<Sprite>();
  if (texture) {
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // Clamps corners rather than sizes, and the far corner never falls below the near one, so no
    // size is negative. On a texture 64 wide, x = 50 with width 30 becomes 50 to 64, width 14.
    float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
    float x1 = std::clamp(rect.xMax(), x0, w), y1 = std::clamp(rect.yMax(), y0, h);
    rect = {x0, y0, x1 - x0, y1 - y0};
    sprite->name = texture->name();
  }
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  // Zero or less falls back to 100, which keeps nativeSize from dividing by zero.
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  sprite->border = border;
  return sprite;
}

Rect Sprite::uvRect() const {
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Vector2 Sprite::nativeSize() const { return rect.size() * (100 / pixelsPerUnit); }

}  // namespace Velorin
