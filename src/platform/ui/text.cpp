#include "platform/ui/text.h"

#include <algorithm>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/ui/rich_text.h"

namespace Velorin {
namespace {

// Not reset with the world: the frontend installs it once, for the life of the process.
Text::Measurer& CurrentMeasurer() {
  static Text::Measurer measurer;
  return measurer;
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

float HorizontalAlignment(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float VerticalAlignmentFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

void Text::SetMeasurer(Measurer measurer) { CurrentMeasurer() = std::move(measurer); }

Vector2 Text::EstimateSize(const Text& label, std::string_view plain, int size, float wrapWidth) {
  // An average glyph is about half as wide as the font is tall; lines are 1.2 sizes apart.
  const bool bold = label.fontStyle == FontStyle::Bold || label.fontStyle == FontStyle::BoldItalic;
  const float advance = static_cast<float>(size) * (bold ? 0.55f : 0.5f);
  const float lineHeight = static_cast<float>(size) * 1.2f;
  float widest = 0;
  int lines = 0;
  std::size_t start = 0;
  while (start <= plain.size()) {
    std::size_t end = plain.find('\n', start);
    std::string_view line =
        plain.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    float width = static_cast<float>(CodePoints(line)) * advance;
    if (wrapWidth > 0 && width > wrapWidth) {
      // Greedy wrapping at spaces; a word longer than the width is broken anywhere.
      float x = 0;
      int rows = 1;
      std::size_t i = 0;
      while (i < line.size()) {
        std::size_t space = line.find(' ', i);
        std::size_t wordEnd = space == std::string_view::npos ? line.size() : space;
        float w = static_cast<float>(CodePoints(line.substr(i, wordEnd - i))) * advance;
        float lead = x > 0 ? advance : 0;
        if (x > 0 && x + lead + w > wrapWidth) {
          widest = std::max(widest, x);
          ++rows;
          x = 0;
          lead = 0;
        }
        while (w > wrapWidth && wrapWidth >= advance) {
          float fit = std::floor(wrapWidth / advance) * advance;
          widest = std::max(widest, fit);
          ++rows;
          w -= fit;
        }
        x += lead + w;
        i = wordEnd + 1;
      }
      widest = std::max(widest, x);
      lines += rows;
    } else {
      widest = std::max(widest, width);
      ++lines;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  float height = lines > 0 ? lineHeight * (1 + (static_cast<float>(lines) - 1) * label.lineSpacing) : 0;
  return {widest, height};
}

std::string Text::plainText() const { return supportRichText ? ParseRichText(text).plainText : text; }

Vector2 Text::Measure(int size, float wrapWidth) const {
  for (const auto& c : cache_)
    if (c.size == size && c.wrap == wrapWidth && c.font == font.get() && c.style == fontStyle &&
        c.lineSpacing == lineSpacing && c.rich == supportRichText && c.text == text)
      return c.result;
  std::string plain = plainText();
  const auto& measurer = CurrentMeasurer();
  Vector2 result =
      measurer ? measurer(*this, plain, size, wrapWidth) : EstimateSize(*this, plain, size, wrapWidth);
  cache_[nextCache_] =
      MeasureCache{text, font.get(), size, wrapWidth, fontStyle, lineSpacing, supportRichText, result};
  nextCache_ = 1 - nextCache_;
  return result;
}

int Text::ResolvedFontSize() const {
  if (!resizeTextForBestFit || !rectTransform()) return fontSize;
  const Rect r = rectTransform()->rect();
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
  auto fits = [&](int size) {
    Vector2 s = Measure(size, wrap);
    return s.x <= r.width + 0.01f && s.y <= r.height + 0.01f;
  };
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  if (!fits(lo)) return lo;
  // The largest size that fits: bigger text never takes less room.
  while (lo < hi) {
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

float Text::PreferredSize(Axis axis) const {
  if (axis == Axis::Horizontal) return Measure(fontSize, 0).x;
  float wrap = 0;
  if (horizontalOverflow == HorizontalWrapMode::Wrap && rectTransform()) wrap = rectTransform()->rect().width;
  return Measure(fontSize, wrap).y;
}

}  // namespace Velorin
