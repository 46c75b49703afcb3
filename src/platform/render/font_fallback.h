#pragma once
// Which font draws each character: the label's own font when it has the character, else the
// first of the fallback fonts (TextLayouter::FallbackFontNames) that has it. A fallback font is
// read from the resources only when some character first needs it, so a Latin text never loads
// the large fonts of other scripts. Every answer is kept per font and character, so laying the
// same characters out again costs a table look-up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font_cache.h"
#include "platform/resources/assets.h"

struct _TTF_Font;

namespace Velorin {

class FontFallback {
 public:
  // The answer for characters the label's own font draws (or that no fallback has either).
  static constexpr int kOwnFont = -1;
  using Loader = std::function<std::shared_ptr<FontAsset>(const std::string& name)>;

  explicit FontFallback(FontCache& fonts);
  ~FontFallback();
  FontFallback(const FontFallback&) = delete;
  FontFallback& operator=(const FontFallback&) = delete;

  // How fallback names become fonts; Resources::LoadFont unless replaced.
  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  // Takes up the list of names if it changed since the last call, forgetting every answer;
  // true when it did.
  bool Refresh();
  // Whether any fallback font is named.
  bool active() const { return !fonts_.empty(); }

  // The fallback that draws `codePoint` in text set in `own` (kOwnFont, or an index into the
  // names). `probe` is `own` opened at any size; fallbacks are looked at opened at `pixelSize`.
  int Choose(const std::shared_ptr<FontAsset>& own, _TTF_Font* probe, char32_t codePoint, int pixelSize);
  // Fallback `index` opened at that size and style; null when it is missing or does not open.
  _TTF_Font* Open(int index, int pixelSize, int style);
  // How many fallback fonts have been read so far.
  std::size_t loadedCount() const;

 private:
  struct Fallback {
    std::string name;
    std::shared_ptr<FontAsset> asset;
    bool tried = false;
  };
  // Answers for one font: the Basic Multilingual Plane in a table, the rest in a map.
  struct Choices {
    std::weak_ptr<FontAsset> font;
    std::vector<std::int8_t> basic;
    std::unordered_map<char32_t, std::int8_t> other;
  };

  Choices& ChoicesFor(const std::shared_ptr<FontAsset>& own);
  int Decide(_TTF_Font* probe, char32_t codePoint, int pixelSize);

  FontCache& cache_;
  Loader loader_;
  int version_ = -1;
  std::vector<Fallback> fonts_;
  std::unordered_map<const FontAsset*, Choices> choices_;
  // The last font asked about, since a text asks about many characters of one font in a row.
  const FontAsset* lastFont_ = nullptr;
  Choices* lastChoices_ = nullptr;
};

}  // namespace Velorin
