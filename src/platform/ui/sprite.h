#pragma once
// A picture to show: a rectangle of a texture with a pivot and, for nine-slicing, a border.
// Sprites are shared values (SpritePtr); widgets hold them and the renderer reads them.
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace Velorin {

// Insets from each edge of the sprite's rectangle, in texture pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
  constexpr bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
 public:
  // `rect` is in texture pixels measured from the texture's bottom-left (y up, as everywhere in
  // the UI; the renderer flips it to the texture's rows); `pivot` is a fraction of the rectangle.
  // The rectangle is clipped to the texture.
  static SpritePtr Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100, SpriteBorder border = {});

  TexturePtr texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  SpriteBorder border;
  float pixelsPerUnit = 100;
  std::string name;

  // The rectangle as fractions of the texture, for drawing.
  Rect uvRect() const;
  // The size the sprite wants on screen at the reference density.
  Vector2 nativeSize() const;
};

}  // namespace Velorin
