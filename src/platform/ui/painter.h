#pragma once
// The surface a widget draws itself on (Graphic::Draw): solid rectangles, textured quads and
// triangles with a tint, clip rectangles, and text pictures, in screen coordinates (pixels,
// origin at the bottom-left, y up, as world coordinates are). The render side implements it over
// its renderer and text renderer; the UI knows only this interface.
//
// The scene drawer sets `alpha` to the combined alpha of the canvas groups above the widget
// before it asks the widget to draw; widgets multiply their colour's alpha by it.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"
#include "platform/ui/text_layout.h"

namespace Velorin {

class Object;
class RectTransform;

// A corner of a drawn triangle: a screen point and where it samples the texture, as fractions of
// the texture's width and height with v from the top row.
struct Vertex {
  Vector2 position;
  Vector2 uv;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // `source` is in the texture's pixels with rows from the top, as the texture stores them; an
  // empty source means the whole texture. `tint` multiplies the texels, alpha included.
  virtual void DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) = 0;
  virtual void FillRect(Rect destination, Color color) = 0;
  // Every three vertices make a triangle; without a texture the triangles are filled with `tint`.
  virtual void DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices, Color tint) = 0;
  // Draws are clipped to the intersection of every pushed rectangle.
  virtual void PushClip(Rect clip) = 0;
  virtual void PopClip() = 0;

  // The picture of `owner`'s text, laid out and rasterised again only when the request differs
  // from the one `owner` made last; the widget draws it with DrawTexture.
  virtual const TextPicture& RenderText(const Object* owner, const TextRequest& request) = 0;
  // Measuring, layout and fonts by name, as labels use them outside drawing too.
  virtual TextLayouter& text() = 0;

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }

 private:
  float alpha_ = 1;
};

// A component that draws over its object's children, after them (an input field's caret over
// the label that is its child). Its constructor sets ComponentKind::kChildOverlay, by which the
// scene drawer finds it.
class ChildOverlay {
 public:
  virtual ~ChildOverlay() = default;
  virtual void DrawOverChildren(Painter& painter) const = 0;
};

// The screen rectangle around a local rectangle of `rt` (the bounding box of its corners).
Rect ScreenRectOf(const RectTransform& rt, Rect local);

inline Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace Velorin
