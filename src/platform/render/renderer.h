#pragma once
// What the scene drawer draws through: textured quads, solid rectangles and clip rectangles, in
// screen coordinates (pixels, origin at the bottom-left, y up, as world coordinates are). The
// backend flips y. A frame is BeginFrame (or BeginPartialFrame), the draws, EndFrame; Present
// shows it. Until the next BeginFrame the finished frame stays readable with ReadPixels, so a
// capture taken at the end of a frame sees what was drawn.
//
// A draw gives the same pixels wherever it is clipped: a pixel inside the clip comes out as it
// would without the clip. Partial frames rely on it.
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/screen_capture.h"
#include "platform/engine/texture.h"
#include "platform/ui/painter.h"  // Vertex

namespace Velorin {

// The renderer is also the screen the game captures from (outputSize, ReadPixels).
class Renderer : public ScreenCapture {
 public:
  virtual void BeginFrame(Color clear) = 0;
  // Begins a frame that redraws only `area` (whole pixels) of the last one: the pixels outside it
  // keep the last frame's picture, every draw is clipped to it, and it starts cleared to `clear`.
  // False, with nothing begun, when the backend does not hold its last picture (then begin a
  // whole frame instead).
  virtual bool BeginPartialFrame(Color clear, Rect area) {
    (void)clear, (void)area;
    return false;
  }
  // `source` is in the texture's pixels with rows from the top, as the texture stores them; an
  // empty source means the whole texture. `tint` multiplies the texels, alpha included.
  virtual void DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) = 0;
  // True when textures land on whole pixels: the destination's edges are rounded (in rows from
  // the top), so two destinations with the same rounded edges give the same pixels.
  virtual bool drawsWholePixels() const { return false; }
  virtual void FillRect(Rect destination, Color color) = 0;
  // Every three vertices make a triangle; without a texture the triangles are filled with `tint`.
  virtual void DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices, Color tint) = 0;
  // Draws are clipped to the intersection of every pushed rectangle.
  virtual void PushClip(Rect clip) = 0;
  virtual void PopClip() = 0;
  // The clip in force, or the whole output when none is pushed.
  virtual Rect currentClip() const = 0;
  virtual void EndFrame() = 0;
  virtual void Present() = 0;
};

// Intersection of two rectangles; an empty one (zero width or height) when they do not meet.
inline Rect Intersect(Rect a, Rect b) {
  float x0 = a.xMin() > b.xMin() ? a.xMin() : b.xMin();
  float y0 = a.yMin() > b.yMin() ? a.yMin() : b.yMin();
  float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
  float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Velorin
