#pragma once
// Lays text out and rasterises it with SDL_ttf, in screen pixels.
//
// Layout: runs of styled text (bold, italic, colour, size, link) are cut into words and spaces and
// set word by word into lines; a line breaks at a space when the next word would pass the width
// (when wrapping), a word wider than a whole line breaks between characters, and '\n' always
// breaks. Lines advance by the tallest font's line skip times the line spacing. Best fit takes
// the largest size between the minimum and the maximum at which the text fits the rectangle.
// Truncation drops the lines that do not fit the height completely. Texts are set left to right
// exactly as stored: right-to-left scripts arrive already in display order; Arabic pieces are
// shaped as Arabic, left to right, which puts their vowel marks on their letters and reorders
// nothing.
// Characters the label's font lacks are set in the first fallback font that has them
// (FontFallback): a word is cut where its font changes, and measuring, wrapping, best fit, span
// rectangles and drawing all work on the cut pieces, so what is measured is what is drawn. Each
// piece sits on the line's baseline; a line is as tall as the tallest font on it.
//
// The picture of a label is cached per owner and redrawn only when its request changes, so an
// unchanged label costs a comparison and a quad.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/texture.h"
#include "platform/render/font_cache.h"
#include "platform/render/font_fallback.h"
#include "platform/ui/text_layout.h"

namespace Velorin {

class TextRenderer {
 public:
  // Pictures of owners not drawn for this many frames are dropped.
  static constexpr long kIdleFrames = 300;

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The picture of `owner`'s text, redrawn only when the request differs from the last one.
  const TextPicture& Render(const Object* owner, const TextRequest& request);
  // Lays out and draws without caching.
  TextPicture Draw(const TextRequest& request);
  // Lays out as Draw would, without drawing.
  TextLayout Layout(const TextRequest& request);
  // The size of the laid-out text at the request's font size, without drawing it.
  Vector2 Measure(const TextRequest& request);
  // Drops the pictures of owners that are gone or idle, and idle fonts.
  void NextFrame();

  std::size_t cachedCount() const { return labels_.size(); }
  // How many pictures were drawn (not taken from the cache) since this renderer was made.
  std::size_t drawCount() const { return draws_; }
  FontCache& fonts() { return fonts_; }
  FontFallback& fallback() { return fallback_; }

 private:
  TextPicture Make(const TextRequest& request, bool raster);
  // Takes up a changed list of fallback fonts; pictures set by the old list are dropped.
  void Refresh();

  struct Cached {
    std::shared_ptr<Lifeline> life;
    TextRequest request;
    TextPicture picture;
    long lastUsed = 0;
  };

  FontCache fonts_;
  FontFallback fallback_{fonts_};
  std::unordered_map<const Object*, Cached> labels_;
  std::size_t draws_ = 0;
  long frame_ = 0;
};

}  // namespace Velorin
