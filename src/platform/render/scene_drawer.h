#pragma once
// Draws the UI of a world through a Renderer: every root in canvas order, then down the tree,
// parent before children and children in order, so later siblings cover earlier ones. Hidden
// objects and disabled graphics draw nothing. A graphic's alpha is its colour's alpha times the
// alpha of the canvas groups above it; rectangle masks clip what lies below them (nested masks
// intersect), except graphics that are not maskable.
//
// Images draw Simple (stretched, or with preserveAspect), Sliced (nine-sliced by the sprite's
// border; the middle only with fillCenter) and Filled (horizontal, vertical and radial).
// RawImages draw their uvRect. Text and RichText go through the text renderer at the label's
// size on screen; RichText learns where each run went, for its link hit test.
//
// FIXME: rotated objects are drawn axis-aligned over the bounding box of their corners; the
// game's UI rotates very little.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/math.h"
#include "platform/render/renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/assets.h"
#include "platform/ui/canvas_group.h"

namespace Velorin {

class GameObject;
class Image;
class InputField;
class RawImage;
class Text;
class World;

class SceneDrawer {
 public:
  // Installs the text measuring function for layout (Text::SetMeasurer) while it lives.
  SceneDrawer(Renderer& renderer, TextRenderer& text);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Draws the world's roots into the frame that the renderer has begun.
  void Draw(const World& world);
  // A whole subtree, as Draw does for each root.
  void DrawTree(const GameObject& root);

  // Replaces the default font (otherwise loaded by name from the resources on first use).
  void SetDefaultFont(std::shared_ptr<FontAsset> font) { defaultFont_ = std::move(font); }
  std::shared_ptr<FontAsset> defaultFont();

  // What the last Draw drew.
  int drawnGraphics() const { return drawn_; }

 private:
  // Seconds the caret shows, then hides.
  static constexpr float kCaretBlink = 0.5f;
  void Walk(const GameObject& object, CanvasGroupState groups, const Rect* mask);
  void UseClip(const Rect* clip);
  void DrawImage(const Image& image, float alpha);
  void DrawSliced(const Image& image, Rect dest, Color tint);
  void DrawFilled(const Image& image, Rect dest, Color tint);
  void DrawRawImage(const RawImage& image, float alpha);
  void DrawText(const Text& label, float alpha);
  void DrawCaret(const InputField& field, float alpha);
  std::shared_ptr<FontAsset> FontFor(const Text& label);

  Renderer& renderer_;
  TextRenderer& text_;
  std::shared_ptr<FontAsset> defaultFont_;
  bool defaultFontTried_ = false;
  std::unordered_map<std::string, std::shared_ptr<FontAsset>> namedFonts_;
  TextRequest scratch_;  // reused, so an unchanged label allocates nothing
  std::vector<Vertex> vertices_;
  bool clipPushed_ = false;
  Rect clip_;
  int drawn_ = 0;
};

}  // namespace Velorin
