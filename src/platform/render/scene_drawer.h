#pragma once
// Draws the UI of a world through a Renderer. The drawer only walks the tree; every widget draws
// itself (Graphic::Draw, and ChildOverlay::DrawOverChildren for what goes over an object's
// children) on the Painter it is handed, so a new widget brings its own drawing and needs no
// change here. The drawer never asks what kind of graphic it meets and never looks fonts up:
// labels find their fonts through the painter's text facility, once per name.
//
// What the walk does: every root in canvas order (Canvas::RootsInDrawOrder), then down the tree,
// parent before children and children in order, so later siblings cover earlier ones; overlays
// after the children. Hidden objects and disabled graphics draw nothing. The painter's alpha is
// the product of the canvas groups above the object, and nothing below a group of alpha 0 is
// drawn. Rectangle masks clip what lies below them (nested masks intersect), except graphics that
// are not maskable.
//
// The drawer also installs the painter as the text layout facility (TextLayouter) while it
// lives, so labels measure and lay out with the fonts they are drawn with.
//
// FIXME: rotated objects are drawn axis-aligned over the bounding box of their corners; the
// game's UI rotates very little.
#include <memory>

#include "platform/engine/math.h"
#include "platform/render/render_painter.h"
#include "platform/render/renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/assets.h"
#include "platform/ui/canvas_group.h"

namespace Velorin {

class GameObject;
class World;

class SceneDrawer {
 public:
  SceneDrawer(Renderer& renderer, TextRenderer& text);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Draws the world's roots into the frame that the renderer has begun.
  void Draw(const World& world);

  // Replaces the default font (otherwise loaded by name from the resources on first use).
  void SetDefaultFont(std::shared_ptr<FontAsset> font) { painter_.SetDefaultFont(std::move(font)); }
  std::shared_ptr<FontAsset> defaultFont() { return painter_.FontNamed({}); }

  // How many graphics the last Draw drew.
  int drawnGraphics() const { return drawn_; }

 private:
  void Walk(const GameObject& object, CanvasGroupState groups, const Rect* mask);
  void UseClip(const Rect* clip);

  Renderer& renderer_;
  TextRenderer& text_;
  RenderPainter painter_;
  bool clipPushed_ = false;
  Rect clip_;
  int drawn_ = 0;
};

}  // namespace Velorin
