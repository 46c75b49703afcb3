#pragma once
// Fonts opened with SDL_ttf straight from the bytes of a FontAsset, once per font, pixel size and
// style. A font that has not been asked for in a while is closed again, so labels that animate
// their size do not pile up open faces.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "platform/resources/assets.h"

struct _TTF_Font;

namespace Velorin {

// Style bits of an opened font.
enum FontFlags : int { kFontRegular = 0, kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

class FontCache {
 public:
  // Fonts unused for this many frames are closed.
  static constexpr long kIdleFrames = 600;

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Null when the bytes (none included) do not open as a font; the first failure of each font
  // logs "Could not open font: <name>: <SDL_ttf's error>", later ones stay quiet.
  _TTF_Font* Get(const std::shared_ptr<FontAsset>& font, int pixelSize, int style);
  // Advances the idle clock and closes what has been idle too long.
  void NextFrame();
  std::size_t openCount() const { return fonts_.size(); }

 private:
  struct Entry;
  using Key = std::tuple<const FontAsset*, int, int>;
  std::map<Key, std::unique_ptr<Entry>> fonts_;
  std::map<const FontAsset*, std::shared_ptr<FontAsset>> failed_;
  long frame_ = 0;
  bool ready_ = false;
};

}  // namespace Velorin
