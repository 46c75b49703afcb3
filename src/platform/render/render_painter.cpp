/*
 * Forwards widget draws to the renderer, counting them on the way, and resolves font names for
 * labels. FontNamed remembers each lookup, found or not, and falls back to the default font, which
 * is loaded on first need unless one was set before.
 */
#include "platform/render/render_painter.h"

#include "platform/engine/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/text.h"

namespace Velorin {

void RenderPainter::SetDefaultFont(std::shared_ptr<FontAsset> font) {
  defaultFont_ = std::move(font);
  // Marks the lookup as done even for a null font, so DefaultFont will not load one over it.
  defaultFontTried_ = true;
}

void RenderPainter::DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) {
  ++draws_;
  renderer_.DrawTexture(texture, source, destination, tint);
}

void RenderPainter::FillRect(Rect destination, Color color) {
  ++draws_;
  renderer_.FillRect(destination, color);
}

void RenderPainter::DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices,
                                  Color tint) {
  ++draws_;
  renderer_.DrawTriangles(texture, vertices, tint);
}

std::shared_ptr<FontAsset> RenderPainter::DefaultFont() {
  if (!defaultFontTried_) {
    defaultFontTried_ = true;
    defaultFont_ = Resources::LoadFont(kDefaultFontName);
    if (!defaultFont_)
      Log::Error(std::string("the default font ") + kDefaultFontName + " is missing; labels stay empty");
  }
  return defaultFont_;
}

std::shared_ptr<FontAsset> RenderPainter::FontNamed(const std::string& name) {
  if (name.empty()) return DefaultFont();
  auto it = namedFonts_.find(name);
  if (it == namedFonts_.end()) {
    auto font = Resources::LoadFont(name);
    // A bare name such as "title" is tried again as "fonts/title".
    if (!font) font = Resources::LoadFont("fonts/" + name);
    if (!font) Log::Warning("font " + name + " not found; using the default font");
    // Null is stored too, so a missing font is searched for and warned about once. The default is
    // picked on each call, so a later SetDefaultFont reaches these names.
    it = namedFonts_.emplace(name, std::move(font)).first;
  }
  return it->second ? it->second : DefaultFont();
}

}  // namespace Velorin
