#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/text/utf8.h"
#include "platform/ui/painter.h"
#include "platform/ui/rich_text.h"

namespace Velorin {
namespace {}  // namespace

// Relies on TextAnchor listing its rows top to bottom with three columns each. MiddleRight is 5: 5
// % 3 = 2 gives 1 here, and 5 / 3 = 1 gives 0.5 from the top.
float HorizontalAlignment(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float VerticalAlignmentFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

TextAnchor MirroredHorizontally(TextAnchor anchor) {
  const int column = static_cast<int>(anchor) % 3;
  return column == 1 ? anchor : static_cast<TextAnchor>(static_cast<int>(anchor) + (column == 0 ? 2 : -2));
}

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
    float width = static_cast<float>(Utf8::CodePointCount(line)) * advance;
    if (wrapWidth > 0 && width > wrapWidth) {
      // Greedy wrapping at spaces; a word longer than the width is broken anywhere.
      float x = 0;
      int rows = 1;
      std::size_t i = 0;
      while (i < line.size()) {
        std::size_t space = line.find(' ', i);
        std::size_t wordEnd = space == std::string_view::npos ? line.size() : space;
        float w = static_cast<float>(Utf8::CodePointCount(line.substr(i, wordEnd - i))) * advance;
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
  TextLayouter* layouter = TextLayouter::Current();
  // Measured as drawn: in the picture's pixels and with the runs' own styles. Glyph widths do not
  // scale exactly with the size, so text measured at the design size could take a line more (or
  // less) than the same text drawn on a smaller screen.
  const float pixels = layouter ? RasterScale().pixels : 0;
  const float scale = pixels > 0 ? pixels : 1;
  for (const auto& c : cache_)
    if (c.size == size && c.wrap == wrapWidth && c.font == font.get() && c.layouter == layouter &&
        c.style == fontStyle && c.lineSpacing == lineSpacing && c.rich == supportRichText &&
        c.pixels == pixels && c.text == text && c.fontName == fontName)
      return c.result;
  Vector2 result;
  if (layouter) {
    TextRequest request;
    request.font = ResolvedFont(*layouter);
    FillSpans(request.spans, scale);
    request.fontSize = static_cast<float>(size) * scale;
    request.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    request.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    request.lineSpacing = lineSpacing;
    request.wrap = wrapWidth > 0;
    request.width = wrapWidth * scale;
    result = layouter->Measure(request) / scale;
  } else {
    result = EstimateSize(*this, plainText(), size, wrapWidth);
  }
  cache_[nextCache_] = MeasureCache{text,      font.get(),  fontName,        layouter, size,  wrapWidth,
                                    fontStyle, lineSpacing, supportRichText, pixels,   result};
  nextCache_ = 1 - nextCache_;
  return result;
}

int Text::ResolvedFontSize() const {
  if (!resizeTextForBestFit || !rectTransform()) return fontSize;
  const Rect r = rectTransform()->rect();
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
  auto fits = [&](int size) {
    Vector2 s = Measure(size, wrap);
    // The small slack keeps rounding in the measured size from rejecting text that exactly fills
    // the rectangle.
    return s.x <= r.width + 0.01f && s.y <= r.height + 0.01f;
  };
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  // The smallest size is used even when it overflows. From here on `lo` is always a size that
  // fits.
  if (!fits(lo)) return lo;
  // The largest size that fits: bigger text never takes less room.
  while (lo < hi) {
    // Rounds up so the range always shrinks: with lo = 10 and hi = 11, rounding down would try 10
    // again, and lo = mid would never end the loop.
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// The height depends on the rectangle's current width when wrapping, so the width must be settled
// before the height is asked for. Both use fontSize, even with best fit on.
float Text::PreferredSize(Axis axis) const {
  if (axis == Axis::Horizontal) return Measure(fontSize, 0).x;
  float wrap = 0;
  if (horizontalOverflow == HorizontalWrapMode::Wrap && rectTransform()) wrap = rectTransform()->rect().width;
  return Measure(fontSize, wrap).y;
}

std::shared_ptr<FontAsset> Text::ResolvedFont(TextLayouter& layouter) const {
  return font ? font : layouter.FontNamed(fontName);
}

void Text::FillSpans(std::vector<TextSpan>& spans, float scale) const {
  // Text without a '<' cannot hold a tag, so it skips the parser and takes the cheaper path below.
  if (supportRichText && text.find('<') != std::string::npos) {
    RichTextMarkup markup = ParseRichText(text);
    spans.resize(markup.runs.size());
    for (std::size_t i = 0; i < markup.runs.size(); ++i) {
      const RunStyle& st = markup.runs[i].style;
      // A run that sets no size gets 0; one that does is resolved against the unscaled fontSize
      // and then scaled once.
      spans[i] = {
          std::move(markup.runs[i].text),
          st.bold,
          st.italic,
          st.underline,
          st.color,
          st.size > 0 || st.sizeScale != 1 ? st.ResolvedSize(static_cast<float>(fontSize)) * scale : 0};
    }
    return;
  }
  // Assigned in place, so an unchanged label reuses the strings it had.
  spans.resize(1);
  spans[0].text = text;
  // The span may still hold the style of the label that last used this request, so every field is
  // written again.
  spans[0].bold = spans[0].italic = spans[0].underline = false;
  spans[0].color.reset();
  spans[0].size = 0;
}

void Text::BuildRequest(TextRequest& r, TextLayouter& layouter, float scale, Vector2 size) const {
  r.font = ResolvedFont(layouter);
  FillSpans(r.spans, scale);
  r.fontSize = static_cast<float>(fontSize) * scale;
  r.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
  r.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
  r.lineSpacing = lineSpacing;
  float h = HorizontalAlignment(alignment), v = VerticalAlignmentFromTop(alignment);
  r.horizontal = h < 0.25f   ? HorizontalAlign::Left
                 : h < 0.75f ? HorizontalAlign::Center
                             : HorizontalAlign::Right;
  r.vertical = v < 0.25f ? VerticalAlign::Top : v < 0.75f ? VerticalAlign::Middle : VerticalAlign::Bottom;
  r.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  r.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  r.bestFit = resizeTextForBestFit;
  // The best-fit limits are scaled like the font size, since the rectangle they are tried against
  // is in picture pixels too.
  r.minSize = static_cast<float>(resizeTextMinSize) * scale;
  r.maxSize = static_cast<float>(resizeTextMaxSize) * scale;
  r.width = size.x;
  r.height = size.y;
  // The colour is part of the picture only when spans carry colours of their own; otherwise the
  // picture is white and tinted, so a colour tween does not redraw the label.
  bool coloured =
      std::any_of(r.spans.begin(), r.spans.end(), [](const TextSpan& s) { return s.color.has_value(); });
  Color c = drawColor();
  // Alpha is fixed at 1 because Draw applies the label's opacity in its tint; keeping it here as
  // well would apply it twice.
  r.color = coloured ? Color{c.r, c.g, c.b, 1} : Color::White();
}

Text::Raster Text::RasterScale() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Vector2 scale = rt->lossyScale();
  float px = std::abs(scale.y);
  // A label squashed flat on either axis has nothing to show, and Draw stops at the zero `pixels`
  // of the empty result.
  if (px <= 0 || scale.x == 0) return {};
  const RectTransform* root = rt;
  while (root->parent()) root = root->parent();
  float canvas = std::abs(root->localScale.y);
  // Within a hair of the canvas scale the text is set exactly, for glyphs on whole pixels.
  if (root == rt || canvas <= 0 || std::abs(px - canvas) <= canvas * 1e-4f)
    return {px, 1, rt->worldRect().size()};
  // Taken from the local rectangle, not the stretched one, so the request stays the same to
  // the bit while the stretch changes.
  Rect local = rt->rect();
  // With a canvas scale of 2 and a label popped to 1.1, px is 2.2: the picture is made at 2 pixels
  // per unit and stretched by 1.1.
  return {canvas, px / canvas, {local.width * canvas, local.height * canvas}};
}

void Text::Draw(Painter& painter) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Color color = drawColor();
  float alpha = painter.alpha();
  if (color.a * alpha <= 0) return;
  Raster raster = RasterScale();
  if (raster.pixels <= 0) return;
  Rect world = rt->worldRect();

  // Reused, so an unchanged label allocates nothing; everything draws on the main thread.
  static TextRequest request;
  // The request still holds the previous label's values, so BuildRequest has to overwrite whatever
  // differs between labels.
  BuildRequest(request, painter.text(), raster.pixels, raster.size);
  const TextPicture& picture = painter.RenderText(this, request);
  // Told before the texture check, so an override hears the layout even when there is no texture
  // to draw.
  Drawn(request, picture);
  if (!picture.texture) return;

  float k = raster.stretch;
  float w = static_cast<float>(picture.texture->width()) * k;
  float th = static_cast<float>(picture.texture->height()) * k;
  float left = world.x + picture.offset.x * k;
  // The picture's offset runs down from the rectangle's top while y runs up. With yMax 500, offset
  // 4, height 20 and stretch 1.5, the top is 494 and the bottom edge passed on is 464.
  float top = world.yMax() - picture.offset.y * k;
  // Whole pixels keep the glyphs sharp.
  if (k == 1) left = std::round(left), top = std::round(top);
  // A coloured picture already holds the label's colour, so its tint carries opacity alone; a
  // white one takes the whole colour here.
  Color tint = picture.coloured ? Color{1, 1, 1, color.a * alpha} : WithAlpha(color, alpha);
  painter.DrawTexture(picture.texture, {}, {left, top - th, w, th}, tint);
}

}  // namespace Velorin
