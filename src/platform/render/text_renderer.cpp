#include "platform/render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/render/sdl_handles.h"
#include "platform/text/utf8.h"

namespace Velorin {
namespace {

constexpr float kSlack = 0.5f;  // rounding room when checking that text fits

enum class PieceKind { Word, Space, Break };

// A word, a run of spaces or a line break, within one span.
struct Piece {
  int span = 0;
  PieceKind kind = PieceKind::Word;
  std::string text;
  float width = 0;
  int group = 0;                      // a word over several spans is one group; every run of spaces is one
  int font = FontFallback::kOwnFont;  // the span's font, or the fallback that has these characters
  bool opens = false;                 // a line may break before it although a word precedes it
};

struct SpanFont {
  TTF_Font* font = nullptr;
  float ascent = 0;
  float skip = 0;
};

struct Placed {
  int span = 0;
  bool space = false;
  std::string text;
  float x = 0;
  float width = 0;
  int group = 0;
  int font = FontFallback::kOwnFont;
};

struct Line {
  std::vector<Placed> items;
  float width = 0;  // up to the end of the last word
  float ascent = 0;
  float skip = 0;
  float y = 0;  // top, from the top of the block
};

// Chinese, Japanese and Korean characters, and the full-width forms that go with them: a line
// may break before or after each of them, as these scripts put no spaces between words.
bool IsIdeographic(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether a line may break between two characters of one word: next to an ideograph, unless that
// would start a line with closing punctuation or end one with opening punctuation.
bool BreaksBetween(char32_t before, char32_t after) {
  if (!IsIdeographic(before) && !IsIdeographic(after)) return false;
  static constexpr std::u32string_view kNoBreakBefore =
      U",.;:!?)]}%\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\uFF3D\uFF5D\u300D\u300F\u3011\u3009"
      U"\u300B\u3015\u2026\u30FC\u3005";
  static constexpr std::u32string_view kNoBreakAfter =
      U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3008\u300A\u3014";
  return kNoBreakBefore.find(after) == std::u32string_view::npos &&
         kNoBreakAfter.find(before) == std::u32string_view::npos;
}

// Arabic letters, in their ordinary or their presentation forms.
bool HasArabic(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0xD8 && b <= 0xDB) return true;  // U+0600 to U+06FF
    if (b == 0xEF && i + 1 < s.size()) {
      auto n = static_cast<unsigned char>(s[i + 1]);
      if ((n >= 0xAD && n <= 0xB7) || (n >= 0xB9 && n <= 0xBB))
        return true;  // U+FB50 to U+FDFF, U+FE70 to U+FEFF
    }
  }
  return false;
}

float Measure(TTF_Font* font, const std::string& text) {
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

// The lines of a request at one font size.
class LineSetter {
 public:
  LineSetter(FontCache& fonts, FontFallback& fallback, const TextRequest& request, float size)
      : request_(request), fallback_(fallback) {
    float scale = request.fontSize > 0 ? size / request.fontSize : 1;
    int baseStyle = (request.bold ? kFontBold : 0) | (request.italic ? kFontItalic : 0);
    base_ = Open(fonts, request_.font, size, baseStyle);
    for (const auto& span : request.spans) {
      int style = baseStyle | (span.bold ? kFontBold : 0) | (span.italic ? kFontItalic : 0) |
                  (span.underline ? kFontUnderline : 0);
      float spanSize = span.size > 0 ? span.size * scale : size;
      SpanFont f = Open(fonts, request_.font, spanSize, style);
      spanFonts_.push_back(f.font ? f : base_);
      spanSizes_.push_back(PixelSize(f.font ? spanSize : size));
      spanStyles_.push_back(f.font ? style : baseStyle);
    }
    if (fallback_.active()) spanFallbacks_.resize(request.spans.size());
  }

  bool ok() const { return base_.font != nullptr; }

  void Run() {
    Tokenize();
    BreakLines();
    float y = 0;
    for (auto& line : lines_) {
      line.y = y;
      y += line.skip * request_.lineSpacing;
    }
  }

  const std::vector<Line>& lines() const { return lines_; }
  const SpanFont& FontOf(int span) const { return spanFonts_[static_cast<std::size_t>(span)]; }
  // The font of a piece: its span's own, or the fallback the piece was set in.
  const SpanFont& FontOf(int span, int font) const {
    if (font == FontFallback::kOwnFont) return FontOf(span);
    return spanFallbacks_[static_cast<std::size_t>(span)][static_cast<std::size_t>(font)];
  }

  // The height of the first `count` lines.
  float Height(std::size_t count) const {
    if (count == 0) return 0;
    const Line& last = lines_[count - 1];
    return last.y + last.skip;
  }
  float Width() const {
    float w = 0;
    for (const auto& l : lines_) w = std::max(w, l.width);
    return w;
  }
  bool Fits() const {
    if (Height(lines_.size()) > request_.height + kSlack) return false;
    return request_.wrap || Width() <= request_.width + kSlack;
  }

 private:
  static int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

  static SpanFont Open(FontCache& fonts, const std::shared_ptr<FontAsset>& asset, float size, int style) {
    return Metrics(fonts.Get(asset, PixelSize(size), style));
  }
  static SpanFont Metrics(TTF_Font* font) {
    SpanFont f;
    f.font = font;
    if (f.font) {
      f.ascent = static_cast<float>(TTF_FontAscent(f.font));
      f.skip = static_cast<float>(TTF_FontLineSkip(f.font));
    }
    return f;
  }

  void Tokenize() {
    for (std::size_t s = 0; s < request_.spans.size(); ++s) {
      const std::string& text = request_.spans[s].text;
      int span = static_cast<int>(s);
      std::size_t i = 0;
      while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
          pieces_.push_back({span, PieceKind::Break, {}, 0});
          lastChar_ = 0;
          ++i;
        } else if (c == '\r') {
          ++i;
        } else if (c == ' ' || c == '\t') {
          std::size_t j = i;
          while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
          pieces_.push_back({span, PieceKind::Space, std::string(j - i, ' '), 0});
          lastChar_ = 0;
          i = j;
        } else {
          std::size_t j = i;
          while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r')
            ++j;
          AddWord(span, text, i, j);
          i = j;
        }
      }
    }
    int group = 0;
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
      Piece& p = pieces_[k];
      bool continuesWord = k > 0 && p.kind == PieceKind::Word && pieces_[k - 1].kind == PieceKind::Word;
      if (!continuesWord || p.opens) ++group;
      p.group = group;
      p.width = Measure(FontOf(p.span, p.font).font, p.text);
    }
  }

  // The word text[begin, end) as pieces, cut wherever the font that has its characters changes
  // and wherever a line may break inside it.
  void AddWord(int span, const std::string& text, std::size_t begin, std::size_t end) {
    bool plain =
        !fallback_.active() && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                           text.begin() + static_cast<std::ptrdiff_t>(end),
                                           [](char c) { return static_cast<unsigned char>(c) < 0xE2; });
    if (plain) {
      // Nothing below U+2000 is ideographic, and no fallback is asked about.
      bool opens = lastChar_ != 0 && BreaksBetween(lastChar_, static_cast<unsigned char>(text[begin]));
      pieces_.push_back(
          {span, PieceKind::Word, text.substr(begin, end - begin), 0, 0, FontFallback::kOwnFont, opens});
      auto last = static_cast<unsigned char>(text[end - 1]);
      lastChar_ = last < 0x80 ? last : 'a';  // the rest is neither ideograph nor opening punctuation
      return;
    }
    std::size_t start = begin;
    int current = FontFallback::kOwnFont;
    bool opens = false;
    for (std::size_t i = begin, next = begin; i < end; i = next) {
      char32_t c = Utf8::Decode(text, i, next);
      int font = fallback_.active() ? FontFor(span, c) : FontFallback::kOwnFont;
      bool breaks = lastChar_ != 0 && BreaksBetween(lastChar_, c);
      if (i == begin) {
        opens = breaks;
      } else if (font != current || breaks) {
        pieces_.push_back({span, PieceKind::Word, text.substr(start, i - start), 0, 0, current, opens});
        start = i;
        opens = breaks;
      }
      current = font;
      lastChar_ = c;
    }
    pieces_.push_back({span, PieceKind::Word, text.substr(start, end - start), 0, 0, current, opens});
  }

  // The font that sets `codePoint` in `span`: a fallback only when it opens at the span's size.
  int FontFor(int span, char32_t codePoint) {
    auto s = static_cast<std::size_t>(span);
    int font = fallback_.Choose(request_.font, spanFonts_[s].font, codePoint, spanSizes_[s]);
    if (font == FontFallback::kOwnFont) return font;
    auto& opened = spanFallbacks_[s];
    if (opened.size() <= static_cast<std::size_t>(font)) opened.resize(static_cast<std::size_t>(font) + 1);
    SpanFont& f = opened[static_cast<std::size_t>(font)];
    if (!f.font) f = Metrics(fallback_.Open(font, spanSizes_[s], spanStyles_[s]));
    return f.font ? font : FontFallback::kOwnFont;
  }

  // Every line break ends a paragraph; each paragraph is filled with words on its own.
  void BreakLines() {
    if (pieces_.empty()) return;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= pieces_.size(); ++i)
      if (i == pieces_.size() || pieces_[i].kind == PieceKind::Break) {
        BreakParagraph(start, i);
        start = i + 1;
      }
  }

  // Arabic is stored in display order, so a paragraph of it reads from the end of the stored
  // text: its lines are filled from the last word back, then each is laid out left to right.
  void BreakParagraph(std::size_t begin, std::size_t end) {
    std::vector<const Piece*> order;
    for (std::size_t i = begin; i < end; ++i) order.push_back(&pieces_[i]);
    bool rightToLeft =
        std::any_of(order.begin(), order.end(), [](const Piece* p) { return HasArabic(p->text); });
    if (rightToLeft) ReverseGroups(order);

    const float maxWidth = request_.width + kSlack;
    const std::size_t firstLine = lines_.size();
    Line line;
    std::size_t i = 0;
    while (i < order.size()) {
      const Piece& p = *order[i];
      if (p.kind == PieceKind::Space) {
        // Spaces that open a wrapped line are dropped; others count once a word follows.
        if (!line.items.empty()) Append(line, p, p.text, p.width);
        ++i;
        continue;
      }
      // A word may run over several spans ("<b>Bo</b>ld"); it breaks as one.
      std::size_t wordEnd = i;
      float width = 0;
      while (wordEnd < order.size() && order[wordEnd]->group == p.group) width += order[wordEnd++]->width;

      if (request_.wrap && HasWord(line) && LineEnd(line) + width > maxWidth) Finish(line);
      if (request_.wrap && LineEnd(line) + width > maxWidth) {
        for (std::size_t k = i; k < wordEnd; ++k) BreakWord(line, *order[k], maxWidth);
      } else {
        for (std::size_t k = i; k < wordEnd; ++k) Append(line, *order[k], order[k]->text, order[k]->width);
      }
      i = wordEnd;
    }
    Finish(line);
    if (rightToLeft)
      for (std::size_t k = firstLine; k < lines_.size(); ++k) ReverseGroups(lines_[k]);
  }

  // Reverses the order of the groups (words, runs of spaces), keeping each group's own order.
  template <class T>
  static void ReverseGroups(std::vector<T>& items) {
    auto groupOf = [](const auto& item) {
      if constexpr (std::is_pointer_v<T>)
        return item->group;
      else
        return item.group;
    };
    std::reverse(items.begin(), items.end());
    for (std::size_t a = 0; a < items.size();) {
      std::size_t b = a;
      while (b < items.size() && groupOf(items[b]) == groupOf(items[a])) ++b;
      std::reverse(items.begin() + static_cast<std::ptrdiff_t>(a),
                   items.begin() + static_cast<std::ptrdiff_t>(b));
      a = b;
    }
  }
  static void ReverseGroups(Line& line) {
    ReverseGroups(line.items);
    float x = 0;
    for (auto& item : line.items) {
      item.x = x;
      x += item.width;
    }
    line.width = x;
  }

  // Sets a word too wide for a whole line character by character, breaking where it must.
  void BreakWord(Line& line, const Piece& piece, float maxWidth) {
    TTF_Font* font = FontOf(piece.span, piece.font).font;
    std::size_t start = 0;
    while (start < piece.text.size()) {
      float room = maxWidth - LineEnd(line);
      std::size_t end = start, fit = start;
      float fitWidth = 0;
      while (end < piece.text.size()) {
        end = Utf8::Next(piece.text, end);
        float w = Measure(font, piece.text.substr(start, end - start));
        if (w > room) break;
        fit = end;
        fitWidth = w;
      }
      if (fit == start) {
        if (!line.items.empty()) {
          Finish(line);
          continue;
        }
        fit = Utf8::Next(piece.text, start);  // at least one character a line
        fitWidth = Measure(font, piece.text.substr(start, fit - start));
      }
      Append(line, piece, piece.text.substr(start, fit - start), fitWidth);
      start = fit;
      if (start < piece.text.size()) Finish(line);
    }
  }

  static bool HasWord(const Line& line) {
    return std::any_of(line.items.begin(), line.items.end(), [](const Placed& p) { return !p.space; });
  }
  static float LineEnd(const Line& line) {
    return line.items.empty() ? 0 : line.items.back().x + line.items.back().width;
  }
  static void Append(Line& line, const Piece& piece, std::string text, float width) {
    line.items.push_back({piece.span, piece.kind == PieceKind::Space, std::move(text), LineEnd(line), width,
                          piece.group, piece.font});
  }

  void Finish(Line& line) {
    while (!line.items.empty() && line.items.back().space) line.items.pop_back();
    line.width = LineEnd(line);
    if (line.items.empty()) {
      line.ascent = base_.ascent;
      line.skip = base_.skip;
    }
    for (const auto& item : line.items) {
      const SpanFont& f = FontOf(item.span, item.font);
      line.ascent = std::max(line.ascent, f.ascent);
      line.skip = std::max(line.skip, f.skip);
    }
    lines_.push_back(std::move(line));
    line = Line{};
  }

  const TextRequest& request_;
  FontFallback& fallback_;
  SpanFont base_;
  std::vector<SpanFont> spanFonts_;
  std::vector<int> spanSizes_;   // pixels, as opened
  std::vector<int> spanStyles_;  // as opened
  // Per span, the fallbacks opened at its size and style, by fallback index (null: not yet).
  std::vector<std::vector<SpanFont>> spanFallbacks_;
  std::vector<Piece> pieces_;
  std::vector<Line> lines_;
  char32_t lastChar_ = 0;  // of the word being cut, across spans; 0 after a space or a break
};

// Draws `src` over the picture at (x, y), both with straight alpha.
void Composite(std::vector<Rgba8>& dst, int dstW, int dstH, SDL_Surface* src, int x, int y) {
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
      if (d.a == 0 || sa == 255) {
        d = {static_cast<std::uint8_t>(sr), static_cast<std::uint8_t>(sg), static_cast<std::uint8_t>(sb),
             static_cast<std::uint8_t>(sa)};
        continue;
      }
      // out = src over dst; colours weighted by their alpha, then divided by the result's.
      unsigned da = d.a * (255 - sa) / 255;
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
    int lo = std::max(1, static_cast<int>(std::ceil(request.minSize)));
    int hi = std::max(lo, static_cast<int>(std::floor(request.maxSize)));
    auto fits = [&](int s) {
      LineSetter l(fonts_, fallback_, request, static_cast<float>(s));
      if (!l.ok()) return false;
      l.Run();
      return l.Fits();
    };
    int best = lo;
    // Most labels fit at their own size: one layout, not a search.
    if (fits(hi)) {
      best = hi;
    } else if (fits(lo)) {
      // The largest size that fits; sizes grow monotonically with the room they need.
      int a = lo, b = hi;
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
  picture.textHeight = layout.Height(lines.size());

  std::size_t shown = lines.size();
  if (request.truncate) {
    shown = 0;
    while (shown < lines.size() && layout.Height(shown + 1) <= request.height + kSlack) ++shown;
  }
  picture.lineCount = static_cast<int>(shown);
  float blockHeight = layout.Height(shown);
  float top = 0;
  if (request.vertical == VerticalAlign::Middle) top = (request.height - blockHeight) / 2;
  if (request.vertical == VerticalAlign::Bottom) top = request.height - blockHeight;

  picture.coloured = std::any_of(request.spans.begin(), request.spans.end(),
                                 [](const TextSpan& s) { return s.color.has_value(); });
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
      picture.spanRects[static_cast<std::size_t>(first.span)].push_back(
          {left + first.x, lineTop, line.items[end - 1].x + line.items[end - 1].width - first.x, line.skip});

      // Neighbours of one span and one font are drawn in one go, so kerning between them holds.
      for (std::size_t a = k, b = k; raster && a < end; a = b) {
        std::string text;
        while (b < end && line.items[b].font == line.items[a].font) text += line.items[b++].text;
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        const SpanFont& font = layout.FontOf(first.span, line.items[a].font);
        Color c = span.color ? *span.color : plain;
        SdlSurfacePtr s(TTF_RenderUTF8_Blended(font.font, text.c_str(), ToSdlColor(c)));
        if (!s) {
          Log::Error(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
          continue;
        }
        int x = static_cast<int>(std::lround(left + line.items[a].x));
        int y = static_cast<int>(std::lround(baseline - font.ascent));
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
  LineSetter layout(fonts_, fallback_, request, request.fontSize);
  if (!layout.ok()) return {};
  layout.Run();
  return {layout.Width(), layout.Height(layout.lines().size())};
}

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
  it->second.lastUsed = frame_;
  return it->second.picture;
}

void TextRenderer::NextFrame() {
  ++frame_;
  std::erase_if(labels_, [this](const auto& kv) {
    return !kv.second.life->alive || frame_ - kv.second.lastUsed > kIdleFrames;
  });
  fonts_.NextFrame();
}

}  // namespace Velorin
