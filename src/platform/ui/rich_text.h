#pragma once
// Rich text: a label whose markup is parsed into runs of styled text, with links.
//
// Markup (tag names in any case; values may be quoted with " or '):
//   <b>…</b> bold, <i>…</i> italic, <u>…</u> underline, <br> a line break,
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>…</color>, <size=N|N%>…</size>,
//   <link="ID">…</link> a link whose id (an address, for the about texts) is ID.
// Tags nest; each kind closes its own latest opening, so mis-nested tags still pair up. An
// unknown tag, or a known one with a value that does not read, is shown as it is written, so
// "a < b" and "<3" survive. A closing tag with nothing open is dropped; tags left open run to
// the end.
//
// The label lays its runs out itself, through the text layout facility, whenever they are asked
// for after a change (and again with every drawn picture), so where each run went is known after
// layout whether or not a frame was drawn; FindLink then tells which link lies under a screen
// point.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text.h"

namespace Velorin {

struct RunStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> color;  // none: the label's colour
  float size = 0;              // pixels; 0: the label's size
  float sizeScale = 1;         // from <size=N%> outside any size in pixels
  int link = -1;               // index into the links, -1 outside links
  bool operator==(const RunStyle&) const = default;

  float ResolvedSize(float labelSize) const { return (size > 0 ? size : labelSize) * sizeScale; }
};

struct TextRun {
  std::string text;
  RunStyle style;
  // Where the label's layout put the run: one rectangle per line it covers, in the label's local
  // coordinates (origin at the pivot). Empty while there is no text layout facility.
  std::vector<Rect> rects;
};

struct TextLink {
  std::string id;
  std::string text;  // the plain text between the tags
};

struct RichTextMarkup {
  std::vector<TextRun> runs;
  std::vector<TextLink> links;
  std::string plainText;
};

RichTextMarkup ParseRichText(std::string_view markup);
// A colour as the markup writes it: "#RRGGBB" and its short and alpha forms, or a name such as
// "red" or "lightblue".
std::optional<Color> ParseMarkupColor(std::string_view value);

class RichText : public Text {
 public:
  // Parsed again whenever `text` has changed since the last call, and laid out again whenever
  // the text, its settings or its rectangle have changed.
  const std::vector<TextRun>& runs() const;
  const std::vector<TextLink>& links() const;

  // The index of the link under a screen point, or -1.
  int FindIntersectingLink(Vector2 screenPoint) const;
  // The link under a screen point, or none.
  const TextLink* FindLink(Vector2 screenPoint) const;

 protected:
  void FillSpans(std::vector<TextSpan>& spans, float scale) const override;
  void Drawn(const TextRequest& request, const TextLayout& layout) const override;

 private:
  const RichTextMarkup& Parsed() const;
  void LayOut() const;
  // Keeps where the runs went, unless the same request at the same place was kept last.
  void Keep(const TextRequest& request, const TextLayout& layout) const;

  mutable RichTextMarkup parsed_;
  mutable std::string parsedFrom_;
  mutable bool parsedOnce_ = false;
  // What the run rectangles were laid out from.
  mutable bool laidOut_ = false;
  mutable TextRequest laidOutRequest_;
  mutable Rect laidOutLocal_;
  mutable Vector2 laidOutScale_;
};

}  // namespace Velorin
