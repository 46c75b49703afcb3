#pragma once
// Sets the text of a request into lines at one font size: cuts it into words, spaces and line
// breaks, and the words where ICU's line-break rules let a line break inside them (LineBreaks:
// between Chinese words, after a hyphen), picks each piece's font (the span's own or a fallback
// that has its characters), fills lines piece by piece and breaks a word too wide for a line
// between characters.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font_cache.h"
#include "platform/render/font_fallback.h"
#include "platform/render/sdl_handles.h"
#include "platform/ui/text_layout.h"

namespace Velorin {

// The lines of a request at one font size.
class LineSetter {
 public:
  // Rounding room when checking that text fits.
  static constexpr float kSlack = 0.5f;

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

  LineSetter(FontCache& fonts, FontFallback& fallback, const TextRequest& request, float size);

  // Tells the shaper the script of the text about to be measured or drawn in `font`, always set
  // left to right. Arabic is stored in display form (joined letters, in the order they are drawn):
  // shaped as Arabic but left to right, its vowel marks go onto their letters and nothing is
  // reordered a second time.
  static void UseScriptOf(TTF_Font* font, const std::string& text);

  bool ok() const { return base_.font != nullptr; }

  void Run();

  const std::vector<Line>& lines() const { return lines_; }
  const SpanFont& FontOf(int span) const { return spanFonts_[static_cast<std::size_t>(span)]; }
  // The font of a piece: its span's own, or the fallback the piece was set in.
  const SpanFont& FontOf(int span, int font) const;

  // The height of the first `count` lines.
  float Height(std::size_t count) const;
  float Width() const;
  bool Fits() const;

 private:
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

  static int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

  static SpanFont Open(FontCache& fonts, const std::shared_ptr<FontAsset>& asset, float size, int style);
  static SpanFont Metrics(TTF_Font* font);

  void Tokenize();

  // The word text[begin, end) as pieces, cut wherever the font that has its characters changes
  // and wherever a line may break inside it.
  void AddWord(int span, const std::string& text, std::size_t begin, std::size_t end);

  // The font that sets `codePoint` in `span`: a fallback only when it opens at the span's size.
  int FontFor(int span, char32_t codePoint);

  // Every line break ends a paragraph; each paragraph is filled with words on its own.
  void BreakLines();

  // Arabic is stored in display order, so a paragraph of it reads from the end of the stored
  // text: its lines are filled from the last word back, then each is laid out left to right.
  void BreakParagraph(std::size_t begin, std::size_t end);

  // Reverses the order of the groups (words, runs of spaces), keeping each group's own order.
  template <class T>
  static void ReverseGroups(std::vector<T>& items);
  static void ReverseGroups(Line& line);

  // Sets a word too wide for a whole line character by character, breaking where it must.
  void BreakWord(Line& line, const Piece& piece, float maxWidth);

  static bool HasWord(const Line& line);
  static float LineEnd(const Line& line);
  static void Append(Line& line, const Piece& piece, std::string text, float width);

  void Finish(Line& line);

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
  // Whether a line may start at each byte of the spans' texts joined, and where each span starts.
  std::vector<bool> breaks_;
  std::vector<std::size_t> spanStarts_;
  bool continuesWord_ = false;  // the next word piece follows a word of an earlier span
};

}  // namespace Velorin
