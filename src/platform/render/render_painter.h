#pragma once
// The painter and the text layout facility of the render side: widgets' draws go to a Renderer,
// their texts to the TextRenderer, and fonts named by labels are looked up in the resources once
// per name (the empty name is the default font, kDefaultFontName, unless one was set).
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_layout.h"

namespace Velorin {

class RenderPainter : public Painter, public TextLayouter {
 public:
  RenderPainter(Renderer& renderer, TextRenderer& text) : renderer_(renderer), text_(text) {}

  // Replaces the default font (otherwise loaded by name on first use).
  void SetDefaultFont(std::shared_ptr<FontAsset> font);
  // How many draws reached the renderer since the painter was made.
  long drawCount() const { return draws_; }

  void DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) override;
  void FillRect(Rect destination, Color color) override;
  void DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices, Color tint) override;
  void PushClip(Rect clip) override { renderer_.PushClip(clip); }
  void PopClip() override { renderer_.PopClip(); }
  const TextPicture& RenderText(const Object* owner, const TextRequest& request) override {
    return text_.Render(owner, request);
  }
  TextLayouter& text() override { return *this; }

  std::shared_ptr<FontAsset> FontNamed(const std::string& name) override;
  Vector2 Measure(const TextRequest& request) override { return text_.Measure(request); }
  TextLayout Layout(const TextRequest& request) override { return text_.Layout(request); }

 private:
  std::shared_ptr<FontAsset> DefaultFont();

  Renderer& renderer_;
  TextRenderer& text_;
  std::shared_ptr<FontAsset> defaultFont_;
  bool defaultFontTried_ = false;
  // Null for names that found nothing: those take the default font.
  std::unordered_map<std::string, std::shared_ptr<FontAsset>> namedFonts_;
  long draws_ = 0;
};

}  // namespace Velorin
