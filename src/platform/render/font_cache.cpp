#include "platform/render/font_cache.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/render/sdl_handles.h"

namespace Velorin {

struct FontCache::Entry {
  std::shared_ptr<FontAsset> asset;  // FreeType reads the bytes for as long as the font is open
  TtfFontPtr font;
  long lastUsed = 0;
};

FontCache::FontCache() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::Error(std::string("TTF_Init: ") + TTF_GetError());
}

FontCache::~FontCache() {
  fonts_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::shared_ptr<FontAsset>& font, int pixelSize, int style) {
  if (!ready_ || !font || pixelSize <= 0) return nullptr;
  if (failed_.count(font.get())) return nullptr;
  Key key{font.get(), pixelSize, style};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second->lastUsed = frame_;
    return it->second->font.get();
  }

  // An empty file goes to SDL_ttf as no source at all, so it is reported like any other font
  // that does not open instead of leaving its labels blank without a word.
  SDL_RWops* rw = font->bytes.empty()
                      ? nullptr
                      : SDL_RWFromConstMem(font->bytes.data(), static_cast<int>(font->bytes.size()));
  TtfFontPtr opened(TTF_OpenFontRW(rw, 1, pixelSize));
  if (!opened) {
    Log::Error("Could not open font: " + font->name + ": " + TTF_GetError());
    failed_[font.get()] = font;  // held, so the address is not reused by another font
    return nullptr;
  }
  int ttfStyle = TTF_STYLE_NORMAL;
  if (style & kFontBold) ttfStyle |= TTF_STYLE_BOLD;
  if (style & kFontItalic) ttfStyle |= TTF_STYLE_ITALIC;
  if (style & kFontUnderline) ttfStyle |= TTF_STYLE_UNDERLINE;
  TTF_SetFontStyle(opened.get(), ttfStyle);
  // Texts arrive in display order (right-to-left scripts already reversed and joined), so
  // nothing may reorder them.
  TTF_SetFontDirection(opened.get(), TTF_DIRECTION_LTR);

  auto entry = std::make_unique<Entry>();
  entry->asset = font;
  entry->font = std::move(opened);
  entry->lastUsed = frame_;
  TTF_Font* raw = entry->font.get();
  fonts_.emplace(key, std::move(entry));
  return raw;
}

void FontCache::NextFrame() {
  ++frame_;
  std::erase_if(fonts_, [this](const auto& kv) { return frame_ - kv.second->lastUsed > kIdleFrames; });
}

}  // namespace Velorin
