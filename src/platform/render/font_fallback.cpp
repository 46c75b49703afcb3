#include "platform/render/font_fallback.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/render/sdl_handles.h"
#include "platform/resources/resources.h"
#include "platform/ui/text_layout.h"

namespace Velorin {
namespace {

constexpr std::int8_t kUnknown = -2;
constexpr char32_t kBasicPlane = 0x10000;

// Whether `kept` was taken from `font`. A weak pointer keeps its control block, so no other font
// can be read into the same one while the answers are kept; comparing blocks needs no locking.
bool SameFont(const std::weak_ptr<FontAsset>& kept, const std::shared_ptr<FontAsset>& font) {
  return !kept.owner_before(font) && !font.owner_before(kept);
}

}  // namespace

FontFallback::FontFallback(FontCache& fonts)
    : cache_(fonts), loader_([](const std::string& name) { return Resources::LoadFont(name); }) {}

FontFallback::~FontFallback() = default;

bool FontFallback::Refresh() {
  int version = TextLayouter::FallbackFontVersion();
  if (version == version_) return false;
  version_ = version;
  fonts_.clear();
  for (const auto& name : TextLayouter::FallbackFontNames()) fonts_.push_back({name, nullptr, false});
  choices_.clear();
  lastFont_ = nullptr;
  lastChoices_ = nullptr;
  return true;
}

FontFallback::Choices& FontFallback::ChoicesFor(const std::shared_ptr<FontAsset>& own) {
  if (lastChoices_ && own.get() == lastFont_ && SameFont(lastChoices_->font, own)) return *lastChoices_;
  Choices& c = choices_[own.get()];
  // A font freed and another read at its address must not take over its answers.
  if (!SameFont(c.font, own)) {
    c.font = own;
    c.basic.assign(kBasicPlane, kUnknown);
    c.other.clear();
  }
  lastFont_ = own.get();
  lastChoices_ = &c;
  return c;
}

int FontFallback::Choose(const std::shared_ptr<FontAsset>& own, TTF_Font* probe, char32_t codePoint,
                         int pixelSize) {
  if (fonts_.empty() || !probe) return kOwnFont;
  Choices& c = ChoicesFor(own);
  std::int8_t* slot =
      codePoint < kBasicPlane ? &c.basic[codePoint] : &c.other.try_emplace(codePoint, kUnknown).first->second;
  if (*slot == kUnknown) *slot = static_cast<std::int8_t>(Decide(probe, codePoint, pixelSize));
  return *slot;
}

int FontFallback::Decide(TTF_Font* probe, char32_t codePoint, int pixelSize) {
  if (TTF_GlyphIsProvided32(probe, codePoint)) return kOwnFont;
  // Answers are kept in a byte, so only that many fallbacks are ever asked.
  int count = std::min(static_cast<int>(fonts_.size()), 127);
  for (int i = 0; i < count; ++i) {
    TTF_Font* font = Open(i, pixelSize, kFontRegular);
    if (font && TTF_GlyphIsProvided32(font, codePoint)) return i;
  }
  return kOwnFont;
}

TTF_Font* FontFallback::Open(int index, int pixelSize, int style) {
  if (index < 0 || static_cast<std::size_t>(index) >= fonts_.size()) return nullptr;
  Fallback& f = fonts_[static_cast<std::size_t>(index)];
  if (!f.tried) {
    f.tried = true;
    f.asset = loader_ ? loader_(f.name) : nullptr;
    if (!f.asset) Log::Warning("fallback font " + f.name + " not found");
  }
  return f.asset ? cache_.Get(f.asset, pixelSize, style) : nullptr;
}

std::size_t FontFallback::loadedCount() const {
  std::size_t n = 0;
  for (const auto& f : fonts_) n += f.asset ? 1 : 0;
  return n;
}

}  // namespace Velorin
