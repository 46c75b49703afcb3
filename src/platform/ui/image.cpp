/*
 * Turns a sprite and a rectangle into painter calls. Draw takes the local rectangle from drawRect,
 * converts it to screen space, folds the painter's alpha into the tint and picks one route: a flat
 * fill, one textured rectangle, up to nine patches, or a triangle list for partial fills. Textured
 * routes share SourceRect, because texture rows run downwards while screen y runs upwards. The
 * size queries answer layout from the sprite alone and do not depend on drawing.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/ui/painter.h"

namespace Velorin {

void Image::SetNativeSize() {
  if (!sprite || !rectTransform()) return;
  rectTransform()->SetSizeWithCurrentAnchors(sprite->nativeSize());
}

Rect Image::drawRect() const {
  Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
  if (!preserveAspect || type != Type::Simple || !sprite) return r;
  Vector2 native = sprite->nativeSize();
  // Both ratios below divide by these heights, so an empty sprite or rectangle keeps the full
  // rectangle instead.
  if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteRatio = native.x / native.y;
  float rectRatio = r.width / r.height;
  // The relatively wider shape is limited by width: a 200×100 sprite in a 100×100 rectangle
  // compares 2 with 1, gets h = 50 and is moved in by 25.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
  }
  float w = r.height * spriteRatio;
  return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

float Image::MinSize(Axis axis) const {
  if (!sprite || type != Type::Sliced) return 0;
  // Borders of 10 and 20 pixels at 50 pixels per unit scale by 2, giving a minimum of 60, below
  // which DrawSliced would have to shrink them.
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

namespace Velorin {
namespace {

// The sprite's rectangle in the texture's rows-from-the-top pixels.
Rect SourceRect(const Sprite& sprite) {
  // The sprite's own y counts from the bottom, so its first row is the height minus yMax: y 0 and
  // height 64 in a 256-high texture start at row 192.
  float h = static_cast<float>(sprite.texture->height());
  return {sprite.rect.x, h - sprite.rect.yMax(), sprite.rect.width, sprite.rect.height};
}

// Maps points of the unit square [0,1]² over `dest` and `source` (texture pixels, rows from the
// top) as one textured shape.
struct QuadMap {
  Rect dest;
  Rect source;
  float texW = 1, texH = 1;

  // fy runs up the screen but rows run down the texture, hence 1 - fy for the second texture
  // coordinate.
  Vertex At(float fx, float fy) const {
    return {{dest.x + fx * dest.width, dest.y + fy * dest.height},
            {(source.x + fx * source.width) / texW, (source.y + (1 - fy) * source.height) / texH}};
  }
  // Two triangles sharing the diagonal from a to c, so six vertices go in per quad.
  void Quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1) const {
    Vertex a = At(x0, y0), b = At(x1, y0), c = At(x1, y1), d = At(x0, y1);
    out.insert(out.end(), {a, b, c, a, c, d});
  }
};

}  // namespace

void Image::Draw(Painter& painter) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect dest = ScreenRectOf(*rt, drawRect());
  Color tint = WithAlpha(drawColor(), painter.alpha());
  if (tint.a <= 0 || dest.width <= 0 || dest.height <= 0) return;
  bool textured = sprite && sprite->texture;
  // Filled comes first because DrawFilled copes with a missing texture itself; the branches after
  // the untextured one may dereference the sprite freely. A sliced image without a border falls
  // through to plain stretching.
  if (type == Type::Filled) {
    DrawFilled(painter, dest, tint);
  } else if (!textured) {
    painter.FillRect(dest, tint);
  } else if (type == Type::Sliced && !sprite->border.empty()) {
    DrawSliced(painter, dest, tint);
  } else {
    painter.DrawTexture(sprite->texture, SourceRect(*sprite), dest, tint);
  }
}

void Image::DrawSliced(Painter& painter, Rect dest, Color tint) const {
  const SpriteBorder& b = sprite->border;
  Rect s = SourceRect(*sprite);
  // The border keeps its size on screen: texture pixels at the reference density, scaled with
  // the object, and shrunk together when the rectangle is smaller than both borders.
  Vector2 scale = rectTransform()->lossyScale();
  float k = 100 / sprite->pixelsPerUnit;
  float left = b.left * k * std::abs(scale.x), right = b.right * k * std::abs(scale.x);
  float bottom = b.bottom * k * std::abs(scale.y), top = b.top * k * std::abs(scale.y);
  // Borders of 30 and 10 in a width of 20 get f = 0.5 and become 15 and 5. The middle column is
  // then empty and the loop skips it.
  if (left + right > dest.width) {
    float f = dest.width / (left + right);
    left *= f, right *= f;
  }
  if (bottom + top > dest.height) {
    float f = dest.height / (bottom + top);
    bottom *= f, top *= f;
  }
  // Source cuts use the raw border while destination cuts use the scaled one. Both row arrays go
  // from the top of the picture to its bottom, so one index names the same strip in each.
  const float sx[4] = {s.xMin(), s.xMin() + b.left, s.xMax() - b.right, s.xMax()};
  const float sy[4] = {s.yMin(), s.yMin() + b.top, s.yMax() - b.bottom, s.yMax()};  // rows down
  const float dx[4] = {dest.xMin(), dest.xMin() + left, dest.xMax() - right, dest.xMax()};
  const float dy[4] = {dest.yMax(), dest.yMax() - top, dest.yMin() + bottom, dest.yMin()};  // y up
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      // With y up, the lower edge of a row is the next entry, which makes it the patch's origin
      // and keeps the height positive.
      Rect dst{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
      if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) continue;
      painter.DrawTexture(sprite->texture, src, dst, tint);
    }
  }
}

void Image::DrawFilled(Painter& painter, Rect dest, Color tint) const {
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  QuadMap map;
  map.dest = dest;
  TexturePtr texture;
  if (sprite && sprite->texture) {
    texture = sprite->texture;
    map.source = SourceRect(*sprite);
    map.texW = static_cast<float>(texture->width());
    map.texH = static_cast<float>(texture->height());
  } else {
    // With texW and texH left at 1, a unit source keeps the coordinates within 0 to 1 when there
    // is no texture to divide by.
    map.source = {0, 0, 1, 1};
  }
  // Reused between draws: everything draws on the main thread.
  static std::vector<Vertex> vertices;
  // The vector outlives the call, so without this the previous image's triangles would be drawn
  // again.
  vertices.clear();
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        map.Quad(vertices, 1 - amount, 0, 1, 1);
      else
        map.Quad(vertices, 0, 0, amount, 1);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        map.Quad(vertices, 0, 1 - amount, 1, 1);
      else
        map.Quad(vertices, 0, 0, 1, amount);
      break;
    case FillMethod::Radial360: {
      if (amount >= 1) {
        map.Quad(vertices, 0, 0, 1, 1);
        break;
      }
      // A fan around the centre, in the unit square's own angles (so corners sit at 45°).
      constexpr float kPi = std::numbers::pi_v<float>;
      const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
      float start = starts[std::clamp(fillOrigin, 0, 3)];
      // Angles grow anticlockwise when y points up, so clockwise walks them backwards.
      float dir = fillClockwise ? -1.0f : 1.0f;
      float sweep = amount * 2 * kPi;
      auto edge = [&](float angle) {
        float c = std::cos(angle), s = std::sin(angle);
        // Dividing by the larger component pushes the point from the circle out to the square's
        // border: 0° gives (1, 0.5) and 45° gives (1, 1).
        float m = std::max(std::abs(c), std::abs(s));
        return Vector2{0.5f + c / m / 2, 0.5f + s / m / 2};
      };
      std::vector<float> offsets = {0};
      for (int i = 0; i < 4; ++i) {
        float corner = kPi / 4 + static_cast<float>(i) * kPi / 2;
        // The distance from the start to this corner in the fill direction. Adding two full turns
        // keeps fmod's argument positive. Clockwise from the bottom (-90°), the corner at 45°
        // gives -135 + 720 = 585, which wraps to 225°.
        float off = std::fmod(dir * (corner - start) + 4 * kPi, 2 * kPi);
        // Corners inside the sweep need their own vertex, or a triangle would cut straight across
        // them. A half fill clockwise from the bottom keeps 45° and 135°, making three triangles
        // up to 180°.
        if (off > 0 && off < sweep) offsets.push_back(off);
      }
      std::sort(offsets.begin(), offsets.end());
      // Each kept corner lies below the sweep, so adding it after the sort leaves the list in
      // order.
      offsets.push_back(sweep);
      Vertex centre = map.At(0.5f, 0.5f);
      for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        Vector2 a = edge(start + dir * offsets[i]), b = edge(start + dir * offsets[i + 1]);
        vertices.insert(vertices.end(), {centre, map.At(a.x, a.y), map.At(b.x, b.y)});
      }
      break;
    }
  }
  painter.DrawTriangles(texture, vertices, tint);
}

}  // namespace Velorin
