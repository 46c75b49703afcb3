/*
 * Turns markup into styled runs and keeps track of where each run lands, so that a screen point
 * can be matched to a link. Parsed caches the parse of the current text; FillSpans hands its runs
 * to the layouter as spans, and Keep writes the resulting rectangles back onto the same runs by
 * index. Layout arrives by two ways: LayOut, when runs are asked for, and Drawn, when a picture
 * was made. Both end in Keep, which shares one record of the last request, rectangle and scale.
 * The caches are mutable because all of this happens in const methods.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/engine/rect_transform.h"

namespace Velorin {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote character from counting as both the opening and the
  // closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  unsigned rgb;
};

constexpr NamedColor kColorNames[] = {
    {"black", 0x000000}, {"white", 0xFFFFFF},    {"red", 0xFF0000},       {"green", 0x008000},
    {"blue", 0x0000FF},  {"yellow", 0xFFFF00},   {"orange", 0xFFA500},    {"purple", 0x800080},
    {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF},   {"fuchsia", 0xFF00FF},
    {"grey", 0x808080},  {"gray", 0x808080},     {"silver", 0xC0C0C0},    {"brown", 0xA52A2A},
    {"lime", 0x00FF00},  {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"teal", 0x008080},  {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
};

// Holds the state of one pass over the markup: a depth for each on/off style and a stack for each
// style with a value. Run moves the result out, so a parser serves for one string.
class Parser {
 public:
  RichTextMarkup Run(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
      if (s[i] != '<') {
        std::size_t next = s.find('<', i);
        if (next == std::string_view::npos) next = s.size();
        Emit(s.substr(i, next - i));
        i = next;
        continue;
      }
      std::size_t close = s.find('>', i + 1);
      // Without another '>' no later tag can be complete either, so the whole rest is plain text.
      if (close == std::string_view::npos) {
        Emit(s.substr(i));
        break;
      }
      // In "<3 <b>hi</b>" the first '<' pairs with the '>' of "<b>", and "3 <b" is refused.
      // Consuming just the '<' lets the scan still find the real tag.
      if (Apply(s.substr(i + 1, close - i - 1))) {
        i = close + 1;
      } else {
        Emit("<");  // not a tag: show it and read on after the '<'
        ++i;
      }
    }
    return std::move(out_);
  }

 private:
  struct SizeEntry {
    float size;
    float scale;
  };

  // The innermost open colour, size and link win, while bold, italic and underline hold as long as
  // their depth is above zero.
  RunStyle Current() const {
    RunStyle st;
    st.bold = bold_ > 0;
    st.italic = italic_ > 0;
    st.underline = underline_ > 0;
    if (!colors_.empty()) st.color = colors_.back();
    if (!sizes_.empty()) {
      st.size = sizes_.back().size;
      st.sizeScale = sizes_.back().scale;
    }
    if (!links_.empty()) st.link = links_.back();
    return st;
  }

  void Emit(std::string_view text) {
    if (text.empty()) return;
    RunStyle st = Current();
    // Text of equal style joins the previous run, so a refused '<' doesn't split a sentence. The
    // link index is part of the style, so two neighbouring links stay separate runs even with the
    // same id.
    if (!out_.runs.empty() && out_.runs.back().style == st)
      out_.runs.back().text += text;
    else
      out_.runs.push_back(TextRun{std::string(text), st, {}});
    out_.plainText += text;
    // Text inside nested links is credited to the innermost one alone.
    if (st.link >= 0) out_.links[static_cast<std::size_t>(st.link)].text += text;
  }

  static void Pop(int& depth) {
    if (depth > 0) --depth;
  }
  template <class T>
  static void Pop(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
  }

  bool Apply(std::string_view tag) {
    std::size_t eq = tag.find('=');
    // Without '=' the position is npos, and substr then takes the whole tag as the name.
    std::string name = Lower(tag.substr(0, eq));
    bool hasValue = eq != std::string_view::npos;
    std::string_view value = hasValue ? Unquote(tag.substr(eq + 1)) : std::string_view();
    // Tags with and without a value are matched apart, so "<color>" and "<b=1>" are both refused
    // and shown as text.
    if (!hasValue) {
      if (name == "b")
        ++bold_;
      else if (name == "i")
        ++italic_;
      else if (name == "u")
        ++underline_;
      else if (name == "br" || name == "br/")
        Emit("\n");
      else if (name == "/b")
        Pop(bold_);
      else if (name == "/i")
        Pop(italic_);
      else if (name == "/u")
        Pop(underline_);
      else if (name == "/color")
        Pop(colors_);
      else if (name == "/size")
        Pop(sizes_);
      else if (name == "/link")
        Pop(links_);
      else
        return false;
      return true;
    }
    if (name == "color") {
      auto color = ParseMarkupColor(value);
      if (!color) return false;
      colors_.push_back(*color);
      return true;
    }
    if (name == "size") return PushSize(value);
    if (name == "link") {
      // The index is taken before the link is appended, so it is the position the new link will
      // get.
      links_.push_back(static_cast<int>(out_.links.size()));
      out_.links.push_back(TextLink{std::string(value), {}});
      return true;
    }
    return false;
  }

  bool PushSize(std::string_view value) {
    bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") value.remove_suffix(2);
    float n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The number must use up the whole value: "12abc" is refused, as are zero and negative sizes.
    if (ec != std::errc() || end != value.data() + value.size() || n <= 0) return false;
    // A percentage applies to the enclosing size. Inside 20 pixels, 50% becomes 10 pixels. With no
    // pixel size around it, only the scale is kept, so 50% within 50% gives 0.25, applied to the
    // label's size later.
    SizeEntry top = sizes_.empty() ? SizeEntry{0, 1} : sizes_.back();
    if (!percent)
      sizes_.push_back({n, 1});
    else if (top.size > 0)
      sizes_.push_back({top.size * n / 100, 1});
    else
      sizes_.push_back({0, top.scale * n / 100});
    return true;
  }

  RichTextMarkup out_;
  int bold_ = 0, italic_ = 0, underline_ = 0;
  std::vector<Color> colors_;
  std::vector<SizeEntry> sizes_;
  std::vector<int> links_;
};

}  // namespace

std::optional<Color> ParseMarkupColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    int digits[8];
    // Must come before the loop below, which writes one entry of `digits` for each character.
    if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
    for (std::size_t k = 0; k < v.size(); ++k)
      if ((digits[k] = HexDigit(v[k])) < 0) return std::nullopt;
    // Alpha stays 1 for the forms with three channels.
    float ch[4] = {1, 1, 1, 1};
    bool shortForm = v.size() <= 4;
    std::size_t channels = shortForm ? v.size() : v.size() / 2;
    for (std::size_t k = 0; k < channels; ++k) {
      // Multiplying by 17 doubles a hex digit, as F to FF: "#F80" reads as 255, 136, 0.
      int byte = shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1];
      ch[k] = static_cast<float>(byte) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  std::string name = Lower(v);
  for (const auto& c : kColorNames)
    if (name == c.name) return Color::FromHex(c.rgb);
  return std::nullopt;
}

RichTextMarkup ParseRichText(std::string_view markup) { return Parser().Run(markup); }

const RichTextMarkup& RichText::Parsed() const {
  if (!parsedOnce_ || parsedFrom_ != text) {
    parsed_ = ParseRichText(text);
    parsedFrom_ = text;
    parsedOnce_ = true;
    // New runs carry no rectangles yet. Without this reset, markup that changes but leads to an
    // equal request would be taken as laid out already.
    laidOut_ = false;
  }
  return parsed_;
}

const std::vector<TextRun>& RichText::runs() const {
  // The text must be parsed before layout, which fills the rectangles of these very runs.
  Parsed();
  LayOut();
  return parsed_.runs;
}

const std::vector<TextLink>& RichText::links() const { return Parsed().links; }

void RichText::FillSpans(std::vector<TextSpan>& spans, float scale) const {
  const auto& runs = Parsed().runs;
  // One span for each run, in the same order; Keep relies on this to match rectangles to runs.
  spans.resize(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunStyle& st = runs[i].style;
    TextSpan& span = spans[i];
    span.text = runs[i].text;
    span.bold = st.bold;
    span.italic = st.italic;
    span.underline = st.underline;
    span.color = st.color;
    // A run without a size of its own passes 0. With a font size of 20, a run at 50% and a scale
    // of 2, the span gets 20.
    span.size = st.size > 0 || st.sizeScale != 1 ? st.ResolvedSize(static_cast<float>(fontSize)) * scale : 0;
  }
}

void RichText::LayOut() const {
  TextLayouter* layouter = TextLayouter::Current();
  const RectTransform* rt = rectTransform();
  if (!layouter || !rt) return;
  Vector2 scale = rt->lossyScale();
  Raster raster = RasterScale();
  if (raster.pixels <= 0) return;
  TextRequest request;
  BuildRequest(request, *layouter, raster.pixels, raster.size);
  // Checked here to spare the layout call itself; Keep checks again because Drawn reaches it
  // directly.
  if (laidOut_ && request == laidOutRequest_ && rt->rect() == laidOutLocal_ && scale == laidOutScale_) return;
  Keep(request, layouter->Layout(request));
}

void RichText::Drawn(const TextRequest& request, const TextLayout& layout) const { Keep(request, layout); }

void RichText::Keep(const TextRequest& request, const TextLayout& layout) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect local = rt->rect();
  Vector2 scale = rt->lossyScale();
  if (laidOut_ && request == laidOutRequest_ && local == laidOutLocal_ && scale == laidOutScale_) return;
  auto& runs = parsed_.runs;
  bool placed = layout.spanRects.size() == runs.size();  // not when the font did not open
  // From the picture's pixels below the label's top-left corner back into its local
  // coordinates, where the link hit test looks.
  float sx = RasterScale().pixels, sy = sx;
  if (sx <= 0) return;
  // Old rectangles are cleared even when the new layout can't be used, so links aren't hit where
  // they used to be.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].rects.clear();
    if (!placed) continue;
    // At 2 picture pixels per local unit, with the label's left at -50 and top at 20, a picture
    // rectangle at (10, 0) sized 40 by 24 becomes (-45, 8) sized 20 by 12. Its lower edge gives
    // the local y.
    for (const Rect& p : layout.spanRects[i])
      runs[i].rects.push_back(
          {local.x + p.x / sx, local.yMax() - p.yMax() / sy, p.width / sx, p.height / sy});
  }
  laidOut_ = true;
  laidOutRequest_ = request;
  laidOutLocal_ = local;
  laidOutScale_ = scale;
}

int RichText::FindIntersectingLink(Vector2 screenPoint) const {
  auto* rt = rectTransform();
  if (!rt) return -1;
  Vector2 local = rt->ScreenPointToLocal(screenPoint);
  // Going through runs() brings the rectangles up to date before they are tested.
  for (const auto& run : runs()) {
    if (run.style.link < 0) continue;
    for (const auto& r : run.rects)
      if (r.Contains(local)) return run.style.link;
  }
  return -1;
}

const TextLink* RichText::FindLink(Vector2 screenPoint) const {
  int index = FindIntersectingLink(screenPoint);
  // The pointer leads into the cached parse, so it must not be kept past a change of the text.
  return index < 0 ? nullptr : &links()[static_cast<std::size_t>(index)];
}

}  // namespace Velorin
