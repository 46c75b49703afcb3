/*
 * Turns styled text into pictures: it sets the lines, draws each run of one font with SDL_ttf and
 * blends the runs into one texture. Render looks up the owner's cached picture and calls Draw on a
 * miss or a changed request; Draw and Layout both go through Make, which differs between them only
 * in whether glyphs are drawn. Measure runs the line setter directly. These calls share the font
 * cache and the fallback list, so each refreshes the fallback fonts before setting text. NextFrame
 * has to be called once per frame, as its counter is what ages the cached labels.
 */
#include "platform/render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/render/line_setter.h"
#include "platform/render/sdl_handles.h"
#include "platform/text/utf8.h"

namespace Velorin {
namespace {

using Line = LineSetter::Line;
using Placed = LineSetter::Placed;
using SpanFont = LineSetter::SpanFont;
constexpr float kSlack = LineSetter::kSlack;

// Draws `src` over the picture at (x, y), both with straight alpha.
void Composite(std::vector<Rgba8>& dst, int dstW, int dstH, SDL_Surface* src, int x, int y) {
  // Owns the converted copy until the function returns, because src is pointed at it below. If the
  // conversion fails, this piece is left out and the rest of the picture stays.
  SdlSurfacePtr converted;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return;
    src = converted.get();
  }
  if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dstH) continue;
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dstW) continue;
      Uint32 p = row[sx];
      unsigned sa = p >> 24;
      if (sa == 0) continue;
      Rgba8& d =
          dst[static_cast<std::size_t>(dy) * static_cast<std::size_t>(dstW) + static_cast<std::size_t>(dx)];
      unsigned sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF;
      // Nothing shows through or nothing lies beneath, so the source pixel is taken as it is,
      // without rounding.
      if (d.a == 0 || sa == 255) {
        d = {static_cast<std::uint8_t>(sr), static_cast<std::uint8_t>(sg), static_cast<std::uint8_t>(sb),
             static_cast<std::uint8_t>(sa)};
        continue;
      }
      // out = src over dst; colours weighted by their alpha, then divided by the result's.
      unsigned da = d.a * (255 - sa) / 255;
      // Never zero, since sa is at least 1 here. For sa = 128 over an opaque pixel, da = 127 and
      // oa = 255, so red 255 over red 0 gives 255 * 128 / 255 = 128.
      unsigned oa = sa + da;
      auto mix = [&](unsigned s, unsigned dc) { return static_cast<std::uint8_t>((s * sa + dc * da) / oa); };
      d = {mix(sr, d.r), mix(sg, d.g), mix(sb, d.b), static_cast<std::uint8_t>(oa)};
    }
  }
  if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
}

SDL_Color ToSdlColor(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// How far the picture SDL_ttf drew for `text` reaches above the font's own box. SDL_ttf grows the
// picture upwards when the shaper lifts a glyph over the ascent (an Arabic vowel mark placed on a
// tall letter), which moves the baseline down inside it. The part below the box is worked out
// from the glyphs' own extents, and the rest of the growth lies above.
int Overhang(TTF_Font* font, const std::string& text, int pictureHeight) {
  // With a box of 40, an ascent of 30, a picture 46 high and a lowest glyph at minY = -12, the
  // bottom is 30 + 12 = 42 and the overhang is 46 - 42 = 4.
  const int box = TTF_FontHeight(font);
  if (pictureHeight <= box) return 0;
  int bottom = box;
  const int ascent = TTF_FontAscent(font);
  for (std::size_t i = 0, next = 0; i < text.size(); i = next) {
    char32_t c = Utf8::Decode(text, i, next);
    int minY = 0;
    if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, &minY, nullptr, nullptr) == 0)
      bottom = std::max(bottom, ascent - minY);
  }
  return std::max(0, pictureHeight - bottom);
}

struct Glyphs {
  SdlSurfacePtr surface;
  int x = 0, y = 0;
};

}  // namespace

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

TextPicture TextRenderer::Draw(const TextRequest& request) {
  ++draws_;
  Refresh();
  return Make(request, true);
}

TextLayout TextRenderer::Layout(const TextRequest& request) {
  Refresh();
  return Make(request, false);
}

void TextRenderer::Refresh() {
  // A cached request compares equal even when the fallback fonts have changed, so the labels must
  // go here or they would keep their old glyphs.
  if (fallback_.Refresh()) labels_.clear();
}

TextPicture TextRenderer::Make(const TextRequest& request, bool raster) {
  TextPicture picture;
  bool hasText = std::any_of(request.spans.begin(), request.spans.end(),
                             [](const TextSpan& s) { return !s.text.empty(); });
  if (!hasText || !request.font || request.fontSize <= 0) return picture;
  if (request.wrap && request.width <= 0) return picture;

  float size = request.fontSize;
  if (request.bestFit) {
    // Rounding inwards keeps whole sizes within the limits: 10.4 to 18.7 searches 11 to 18. If no
    // whole size lies between them, lo is used alone.
    int lo = std::max(1, static_cast<int>(std::ceil(request.minSize)));
    int hi = std::max(lo, static_cast<int>(std::floor(request.maxSize)));
    auto fits = [&](int s) {
      LineSetter l(fonts_, fallback_, request, static_cast<float>(s));
      if (!l.ok()) return false;
      l.Run();
      return l.Fits();
    };
    // Stands when even the smallest size does not fit; the text is then set at that size and may
    // overflow.
    int best = lo;
    // Most labels fit at their own size: one layout, not a search.
    if (fits(hi)) {
      best = hi;
    } else if (fits(lo)) {
      // The largest size that fits; sizes grow monotonically with the room they need.
      int a = lo, b = hi;
      // Size a is known to fit and sizes above b are known not to. Rounding mid up makes a = mid
      // always advance. From 10 to 18 with 13 the largest that fits: 14 fails, 12 fits, 13 fits.
      while (a < b) {
        int mid = (a + b + 1) / 2;
        if (fits(mid))
          a = mid;
        else
          b = mid - 1;
      }
      best = a;
    }
    size = static_cast<float>(best);
  }

  LineSetter layout(fonts_, fallback_, request, size);
  if (!layout.ok()) return picture;
  layout.Run();
  const auto& lines = layout.lines();
  picture.fontSize = size;
  picture.textWidth = layout.Width();
  // Counts every line, including those truncation drops below; lineCount holds the number kept.
  picture.textHeight = layout.Height(lines.size());

  std::size_t shown = lines.size();
  if (request.truncate) {
    shown = 0;
    while (shown < lines.size() && layout.Height(shown + 1) <= request.height + kSlack) ++shown;
  }
  picture.lineCount = static_cast<int>(shown);
  float blockHeight = layout.Height(shown);
  float top = 0;
  // Negative when the block is taller than the rectangle: a height of 40 and a block of 60 give
  // -10, so the text spills equally above and below.
  if (request.vertical == VerticalAlign::Middle) top = (request.height - blockHeight) / 2;
  if (request.vertical == VerticalAlign::Bottom) top = request.height - blockHeight;

  picture.coloured = std::any_of(request.spans.begin(), request.spans.end(),
                                 [](const TextSpan& s) { return s.color.has_value(); });
  // Once a span has its own colour, the label's colour is drawn into the glyphs too, but its alpha
  // is not. Without such spans the glyphs are plain white.
  Color plain =
      picture.coloured ? Color{request.color.r, request.color.g, request.color.b, 1} : Color::White();

  picture.spanRects.resize(request.spans.size());
  std::vector<Glyphs> glyphs;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (std::size_t li = 0; li < shown; ++li) {
    const Line& line = lines[li];
    float left = 0;
    if (request.horizontal == HorizontalAlign::Center) left = (request.width - line.width) / 2;
    if (request.horizontal == HorizontalAlign::Right) left = request.width - line.width;
    float lineTop = top + line.y;
    float baseline = lineTop + line.ascent;

    std::size_t k = 0;
    while (k < line.items.size()) {
      std::size_t end = k;
      while (end < line.items.size() && line.items[end].span == line.items[k].span) ++end;
      const Placed& first = line.items[k];
      const TextSpan& span = request.spans[static_cast<std::size_t>(first.span)];
      // One rectangle per line the span appears on, from its first piece's left edge to its last
      // piece's right edge. It is added before any drawing, so Layout returns it too.
      picture.spanRects[static_cast<std::size_t>(first.span)].push_back(
          {left + first.x, lineTop, line.items[end - 1].x + line.items[end - 1].width - first.x, line.skip});

      // Neighbours of one span and one font are drawn in one go, so kerning between them holds.
      for (std::size_t a = k, b = k; raster && a < end; a = b) {
        // Item a matches its own font, so b moves at least one item on and the loop advances even
        // when a run is skipped.
        std::string text;
        while (b < end && line.items[b].font == line.items[a].font) text += line.items[b++].text;
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        const SpanFont& font = layout.FontOf(first.span, line.items[a].font);
        Color c = span.color ? *span.color : plain;
        LineSetter::UseScriptOf(font.font, text);
        SdlSurfacePtr s(TTF_RenderUTF8_Blended(font.font, text.c_str(), ToSdlColor(c)));
        if (!s) {
          Log::Error(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
          continue;
        }
        int x = static_cast<int>(std::lround(left + line.items[a].x));
        // Subtracting each font's own ascent puts runs of different fonts on one baseline. With a
        // baseline at 50, an ascent of 30 and an overhang of 4, the picture starts at 16.
        int y = static_cast<int>(std::lround(baseline - font.ascent)) - Overhang(font.font, text, s->h);
        // The first run sets the bounds; starting from zero would stretch the texture to the
        // origin.
        if (glyphs.empty()) {
          minX = x, minY = y, maxX = x + s->w, maxY = y + s->h;
        } else {
          minX = std::min(minX, x), minY = std::min(minY, y);
          maxX = std::max(maxX, x + s->w), maxY = std::max(maxY, y + s->h);
        }
        glyphs.push_back({std::move(s), x, y});
      }
      k = end;
    }
  }
  // Layout ends here, as does text of spaces alone: sizes and span rectangles are filled in, but
  // there is no texture.
  if (glyphs.empty() || maxX <= minX || maxY <= minY) return picture;

  int w = maxX - minX, h = maxY - minY;
  std::vector<Rgba8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (const auto& g : glyphs) Composite(pixels, w, h, g.surface.get(), g.x - minX, g.y - minY);
  picture.texture = std::make_shared<Texture>(w, h, "text");
  picture.texture->SetPixels(std::move(pixels));
  picture.offset = {static_cast<float>(minX), static_cast<float>(minY)};
  return picture;
}

Vector2 TextRenderer::Measure(const TextRequest& request) {
  if (!request.font || request.fontSize <= 0) return {};
  Refresh();
  // Uses the request's font size even if best fit is set, and its height includes lines that
  // truncation would drop.
  LineSetter layout(fonts_, fallback_, request, request.fontSize);
  if (!layout.ok()) return {};
  layout.Run();
  return {layout.Width(), layout.Height(layout.lines().size())};
}

// The returned reference lasts until the entry is dropped, by NextFrame, a fallback font change or
// a new object at the same address.
const TextPicture& TextRenderer::Render(const Object* owner, const TextRequest& request) {
  Refresh();
  auto it = labels_.find(owner);
  if (it != labels_.end() && it->second.life != owner->lifeline()) {
    labels_.erase(it);  // another object now lives at this address
    it = labels_.end();
  }
  if (it == labels_.end()) {
    Cached cached;
    cached.life = owner->lifeline();
    cached.request = request;
    cached.picture = Draw(request);
    it = labels_.emplace(owner, std::move(cached)).first;
  } else if (!(it->second.request == request)) {
    it->second.request = request;
    it->second.picture = Draw(request);
  }
  // Stamped on cache hits as well, so an unchanged label that is still drawn does not grow idle.
  it->second.lastUsed = frame_;
  return it->second.picture;
}

void TextRenderer::NextFrame() {
  ++frame_;
  // A label last used in frame 10 survives frame 310 and is dropped in frame 311, when the gap
  // reaches 301.
  std::erase_if(labels_, [this](const auto& kv) {
    return !kv.second.life->alive || frame_ - kv.second.lastUsed > kIdleFrames;
  });
  fonts_.NextFrame();
}

}  // namespace Velorin
