#pragma once
// What a label asks of text layout, and the facility that answers: measuring a text, laying it
// out (where each span goes) and finding fonts by name. The render side implements the facility
// over the real fonts and installs it for as long as it draws (TextLayouter::SetCurrent); without
// one, labels estimate their size from the font size, so layout works headless and in tests.
//
// Sizes and positions are in screen pixels: a label asks at its size on screen, so what it
// measures is what is drawn.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace Velorin {

struct FontAsset;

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

// Where a request's text goes, without its pixels.
struct TextLayout {
  float fontSize = 0;  // the size used (after best fit)
  int lineCount = 0;
  float textWidth = 0, textHeight = 0;  // the laid-out block (before truncation for the height)
  // Where each span went: one rectangle per line it covers, in pixels from the label's top-left
  // corner with y growing downwards (so link hit tests can find it).
  std::vector<std::vector<Rect>> spanRects;
};

// A laid-out text with its pixels.
struct TextPicture : TextLayout {
  TexturePtr texture;     // null when nothing shows
  Vector2 offset;         // the texture's top-left from the label's top-left
  bool coloured = false;  // colours are in the texels: tint only with alpha
};

class TextLayouter {
 public:
  virtual ~TextLayouter() = default;

  // The facility in force, or null (labels then estimate).
  static TextLayouter* Current() { return current_; }
  static void SetCurrent(TextLayouter* layouter) { current_ = layouter; }

  // The fonts, by resource name and in order, that draw the characters a label's own font does
  // not have: each such character takes the first of them that has it (none has it: the label's
  // font draws its box). They are read only when a text first needs them. Process-wide and set
  // once, before labels are laid out; the empty list (the default) leaves every label to its
  // own font.
  static void SetFallbackFontNames(std::vector<std::string> names) {
    fallbackFontNames_ = std::move(names);
    ++fallbackFontVersion_;
  }
  static const std::vector<std::string>& FallbackFontNames() { return fallbackFontNames_; }
  // Grows with every change of the list, so what was laid out by an older list can be told.
  static int FallbackFontVersion() { return fallbackFontVersion_; }

  // The font of that resource name, looked up once per name; the empty name is the default font.
  // Null when neither the font nor the default can be found.
  virtual std::shared_ptr<FontAsset> FontNamed(const std::string& name) = 0;
  // The size of the laid-out text at the request's font size.
  virtual Vector2 Measure(const TextRequest& request) = 0;
  // Where the text of the request goes, as drawing would put it.
  virtual TextLayout Layout(const TextRequest& request) = 0;

 private:
  // Not reset with the world: the frontend installs it for as long as it draws.
  static inline TextLayouter* current_ = nullptr;
  static inline std::vector<std::string> fallbackFontNames_;
  static inline int fallbackFontVersion_ = 0;
};

}  // namespace Velorin
