#include "platform/render/line_setter.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "platform/text/line_breaks.h"
#include "platform/text/utf8.h"

namespace Velorin {
namespace {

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
  LineSetter::UseScriptOf(font, text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

}  // namespace

void LineSetter::UseScriptOf(TTF_Font* font, const std::string& text) {
  // "Zzzz" is the unknown script: the shaper's plain rules, for every other text.
  TTF_SetFontScriptName(font, HasArabic(text) ? "Arab" : "Zzzz");
}

LineSetter::LineSetter(FontCache& fonts, FontFallback& fallback, const TextRequest& request, float size)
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

void LineSetter::Run() {
  Tokenize();
  BreakLines();
  float y = 0;
  for (auto& line : lines_) {
    line.y = y;
    y += line.skip * request_.lineSpacing;
  }
}

// The font of a piece: its span's own, or the fallback the piece was set in.
const LineSetter::SpanFont& LineSetter::FontOf(int span, int font) const {
  if (font == FontFallback::kOwnFont) return FontOf(span);
  return spanFallbacks_[static_cast<std::size_t>(span)][static_cast<std::size_t>(font)];
}

// The height of the first `count` lines.
float LineSetter::Height(std::size_t count) const {
  if (count == 0) return 0;
  const Line& last = lines_[count - 1];
  return last.y + last.skip;
}

float LineSetter::Width() const {
  float w = 0;
  for (const auto& l : lines_) w = std::max(w, l.width);
  return w;
}

bool LineSetter::Fits() const {
  if (Height(lines_.size()) > request_.height + kSlack) return false;
  return request_.wrap || Width() <= request_.width + kSlack;
}

LineSetter::SpanFont LineSetter::Open(FontCache& fonts, const std::shared_ptr<FontAsset>& asset, float size,
                                      int style) {
  return Metrics(fonts.Get(asset, PixelSize(size), style));
}

LineSetter::SpanFont LineSetter::Metrics(TTF_Font* font) {
  SpanFont f;
  f.font = font;
  if (f.font) {
    f.ascent = static_cast<float>(TTF_FontAscent(f.font));
    f.skip = static_cast<float>(TTF_FontLineSkip(f.font));
  }
  return f;
}

void LineSetter::Tokenize() {
  // Where lines may break is decided over the whole text, across its spans.
  std::string whole;
  spanStarts_.clear();
  for (const auto& span : request_.spans) {
    spanStarts_.push_back(whole.size());
    whole += span.text;
  }
  breaks_ = LineBreaks::Opportunities(whole);
  for (std::size_t s = 0; s < request_.spans.size(); ++s) {
    const std::string& text = request_.spans[s].text;
    int span = static_cast<int>(s);
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\n') {
        pieces_.push_back({span, PieceKind::Break, {}, 0});
        continuesWord_ = false;
        ++i;
      } else if (c == '\r') {
        ++i;
      } else if (c == ' ' || c == '\t') {
        std::size_t j = i;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        pieces_.push_back({span, PieceKind::Space, std::string(j - i, ' '), 0});
        continuesWord_ = false;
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
void LineSetter::AddWord(int span, const std::string& text, std::size_t begin, std::size_t end) {
  const std::size_t base = spanStarts_[static_cast<std::size_t>(span)];
  auto breaksAt = [&](std::size_t i) { return breaks_[base + i]; };
  // A word that only continues one of an earlier span ("<b>Bo</b>ld") opens a piece where a line
  // may break before it.
  bool opens = continuesWord_ && breaksAt(begin);
  continuesWord_ = true;
  bool plain = !fallback_.active();
  if (plain) {
    std::size_t start = begin;
    for (std::size_t i = begin + 1; i < end; ++i)
      if (breaksAt(i)) {
        pieces_.push_back(
            {span, PieceKind::Word, text.substr(start, i - start), 0, 0, FontFallback::kOwnFont, opens});
        start = i;
        opens = true;
      }
    pieces_.push_back(
        {span, PieceKind::Word, text.substr(start, end - start), 0, 0, FontFallback::kOwnFont, opens});
    return;
  }
  std::size_t start = begin;
  int current = FontFallback::kOwnFont;
  for (std::size_t i = begin, next = begin; i < end; i = next) {
    char32_t c = Utf8::Decode(text, i, next);
    int font = FontFor(span, c);
    bool breaks = i > begin && breaksAt(i);
    if (i == begin) {
      current = font;
    } else if (font != current || breaks) {
      pieces_.push_back({span, PieceKind::Word, text.substr(start, i - start), 0, 0, current, opens});
      start = i;
      opens = breaks;
      current = font;
    }
  }
  pieces_.push_back({span, PieceKind::Word, text.substr(start, end - start), 0, 0, current, opens});
}

// The font that sets `codePoint` in `span`: a fallback only when it opens at the span's size.
int LineSetter::FontFor(int span, char32_t codePoint) {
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
void LineSetter::BreakLines() {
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
void LineSetter::BreakParagraph(std::size_t begin, std::size_t end) {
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
void LineSetter::ReverseGroups(std::vector<T>& items) {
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

void LineSetter::ReverseGroups(Line& line) {
  ReverseGroups(line.items);
  float x = 0;
  for (auto& item : line.items) {
    item.x = x;
    x += item.width;
  }
  line.width = x;
}

// Sets a word too wide for a whole line character by character, breaking where it must.
void LineSetter::BreakWord(Line& line, const Piece& piece, float maxWidth) {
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

bool LineSetter::HasWord(const Line& line) {
  return std::any_of(line.items.begin(), line.items.end(), [](const Placed& p) { return !p.space; });
}

float LineSetter::LineEnd(const Line& line) {
  return line.items.empty() ? 0 : line.items.back().x + line.items.back().width;
}

void LineSetter::Append(Line& line, const Piece& piece, std::string text, float width) {
  line.items.push_back({piece.span, piece.kind == PieceKind::Space, std::move(text), LineEnd(line), width,
                        piece.group, piece.font});
}

void LineSetter::Finish(Line& line) {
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

}  // namespace Velorin
