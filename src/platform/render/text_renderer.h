#pragma once
// Lays text out and rasterises it with SDL_ttf, in screen pixels.
//
// Layout: runs of styled text (bold, italic, colour, size, link) are cut into words and spaces and
// set word by word into lines; a line breaks at a space when the next word would pass the width
// (when wrapping), a word wider than a whole line breaks between characters, and '\n' always
// breaks. Lines advance by the tallest font's line skip times the line spacing. Best fit takes
// the largest size between the minimum and the maximum at which the text fits the rectangle.
// Truncation drops the lines that do not fit the height completely. Texts are set left to right
// exactly as stored: right-to-left scripts arrive already in display order and are not shaped.
//
// The picture of a label is cached per owner and redrawn only when its request changes, so an
// unchanged label costs a comparison and a quad.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/render/font_cache.h"
#include "platform/engine/texture.h"

namespace Velorin {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextSpan {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> color;  // none: the label's colour
  float size = 0;              // pixels; 0: the label's size
  bool operator==(const TextSpan&) const = default;
};

struct TextRequest {
  std::shared_ptr<FontAsset> font;
  std::vector<TextSpan> spans;
  float fontSize = 14;  // pixels
  bool bold = false;    // for the whole label
  bool italic = false;
  float lineSpacing = 1;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;       // false: lines run past the width
  bool truncate = false;  // true: lines that do not fit the height are dropped
  bool bestFit = false;
  float minSize = 10, maxSize = 40;  // pixels, for best fit
  float width = 0, height = 0;       // the label's rectangle, pixels
  // The colour spans without their own colour take when the picture has to carry colours (some
  // span has one). Otherwise the picture is white and the drawer tints it.
  Color color = Color::White();
  bool operator==(const TextRequest&) const = default;
};

struct TextPicture {
  TexturePtr texture;     // null when nothing shows
  Vector2 offset;         // the texture's top-left from the label's top-left
  bool coloured = false;  // colours are in the texels: tint only with alpha
  float fontSize = 0;     // the size used (after best fit)
  int lineCount = 0;
  float textWidth = 0, textHeight = 0;  // the laid-out block (before truncation for the height)
  // Where each span went: one rectangle per line it covers, in pixels from the label's top-left
  // corner with y growing downwards (so link hit tests can find it).
  std::vector<std::vector<Rect>> spanRects;
};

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
  // The size of the laid-out text at the request's font size, without drawing it.
  Vector2 Measure(const TextRequest& request);
  // Drops the pictures of owners that are gone or idle, and idle fonts.
  void NextFrame();

  std::size_t cachedCount() const { return labels_.size(); }
  // How many pictures were drawn (not taken from the cache) since this renderer was made.
  std::size_t drawCount() const { return draws_; }
  FontCache& fonts() { return fonts_; }

 private:
  struct Cached {
    std::shared_ptr<Lifeline> life;
    TextRequest request;
    TextPicture picture;
    long lastUsed = 0;
  };

  FontCache fonts_;
  std::unordered_map<const Object*, Cached> labels_;
  std::size_t draws_ = 0;
  long frame_ = 0;
};

}  // namespace Velorin
