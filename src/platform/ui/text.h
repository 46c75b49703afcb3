#pragma once
// A text label. It draws itself through the painter's text pictures, laid out in its rectangle
// at its size on screen with these settings; layout groups get its preferred size from the text
// layout facility (TextLayouter) when one is installed, and otherwise from an estimate by the
// font size, so that layout works headless and in tests.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/text_layout.h"

namespace Velorin {

struct FontAsset;

// The font of every label that names none, and of the languages without a font of their own.
inline constexpr const char* kDefaultFontName = "fonts/DejaVuSans";

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

// Where the text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The share of the free space left of (x) and above (y) an item with this alignment: 0, 0.5, 1.
float HorizontalAlignment(TextAnchor anchor);
float VerticalAlignmentFromTop(TextAnchor anchor);
// The same anchor from the other side: left and right swap, the centre stays.
TextAnchor MirroredHorizontally(TextAnchor anchor);

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public LayoutSource {
 public:
  std::string text;
  std::string fontName;
  std::shared_ptr<FontAsset> font;  // none: the renderer's default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Best fit picks the largest size in [min, max] at which the text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // Markup (<b>, <i>, <color=...>, <size=...>) is drawn as styles rather than shown.
  bool supportRichText = true;

  // Size of `plainText` by `label`'s font settings at `fontSize`, wrapped at `wrapWidth` (0 or
  // less: no wrapping), guessed from the font size alone.
  static Vector2 EstimateSize(const Text& label, std::string_view plainText, int fontSize, float wrapWidth);

  // What is shown: the text without its markup when rich text is on.
  std::string plainText() const;
  // The text's size at `size`, wrapped at `wrapWidth` (0 or less: no wrapping). The last answer
  // is kept, so asking again in an unchanged frame costs a comparison.
  Vector2 Measure(int size, float wrapWidth) const;
  // The size the text is drawn at: fontSize, or with best fit the largest size that fits.
  int ResolvedFontSize() const;

  float PreferredSize(Axis axis) const override;

  void Draw(Painter& painter) const override;
  // The font the label is drawn with: its own, else the one its name finds through `layouter`
  // (the empty name finds the default font).
  std::shared_ptr<FontAsset> ResolvedFont(TextLayouter& layouter) const;
  // The request that lays the label out as it is drawn: at `scale` screen pixels per unit, in a
  // rectangle of `size` screen pixels.
  void BuildRequest(TextRequest& request, TextLayouter& layouter, float scale, Vector2 size) const;
  // How the label is rasterised: `pixels` screen pixels per unit for the picture, which is then
  // drawn `stretch` times its size. The picture is made at the canvas's own scale and only the
  // scales set below the canvas (a pop-in, a breathing word) stretch it, so an animated scale
  // moves a picture instead of setting the text again every frame. Empty when nothing shows.
  struct Raster {
    float pixels = 0;
    float stretch = 1;
    Vector2 size;  // the label's rectangle in the picture's pixels
  };
  Raster RasterScale() const;

 protected:
  // The styled spans of the text at `scale`: the markup's runs when rich text is on, else one.
  virtual void FillSpans(std::vector<TextSpan>& spans, float scale) const;
  // Hears the layout of every drawn picture (rich text keeps where its runs went).
  virtual void Drawn(const TextRequest&, const TextLayout&) const {}

 private:
  struct MeasureCache {
    std::string text;
    const void* font = nullptr;
    std::string fontName;
    const void* layouter = nullptr;
    int size = -1;
    float wrap = 0;
    FontStyle style = FontStyle::Normal;
    float lineSpacing = 0;
    bool rich = false;
    float pixels = 0;
    Vector2 result;
  };
  // Layout asks for the unwrapped width and the wrapped height in turn: keep both answers.
  mutable MeasureCache cache_[2];
  mutable int nextCache_ = 0;
};

}  // namespace Velorin
