/*
 * Tests rich text in two stages. ParseRichText turns markup into styled runs, links and plain
 * text, which a table of cases compares by way of a short style summary. A label then lays its
 * runs out through the current TextLayouter and uses the resulting rectangles to find the link
 * under a world point. A layouter with fixed widths takes the place of real fonts, so those
 * rectangles can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/rich_text.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

// A run written compactly: its text and a style summary such as "b i #FF0000 20 link0".
struct Expected {
  std::string text;
  std::string style;
};

// Writes only what differs from the default, in a fixed order: b, i, u, colour, alpha, size,
// scale, link. A run without styling gives an empty summary, and the expected strings in the table
// must keep the same order.
std::string Summary(const RunStyle& s) {
  std::string out;
  auto add = [&](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
  if (s.bold) add("b");
  if (s.italic) add("i");
  if (s.underline) add("u");
  if (s.color) {
    char buf[16];
    // Adding 0.5 rounds to the nearest byte. A channel stored as 136 / 255 may come back as
    // slightly less than 136, and plain truncation would then print 87 instead of 88.
    auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(s.color->r), byte(s.color->g), byte(s.color->b));
    add(buf);
    if (s.color->a < 1) add("a" + std::to_string(byte(s.color->a)));
  }
  if (s.size > 0) add(std::to_string(static_cast<int>(s.size)));
  // A scale appears only where no absolute size encloses it: 150% alone gives x150, but 50% inside
  // a size of 20 is already resolved to 10.
  if (s.sizeScale != 1) add("x" + std::to_string(static_cast<int>(s.sizeScale * 100)));
  if (s.link >= 0) add("link" + std::to_string(s.link));
  return out;
}

struct ParseCase {
  const char* markup;
  std::vector<Expected> runs;
  const char* plain;
};

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, Runs) {
  const auto& c = GetParam();
  RichTextMarkup m = ParseRichText(c.markup);
  std::vector<Expected> got;
  for (const auto& r : m.runs) got.push_back({r.text, Summary(r.style)});
  // This has to stop the test, since the loop below indexes the expected runs by the actual count
  // and could read past their end.
  ASSERT_EQ(got.size(), c.runs.size()) << c.markup;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, c.runs[i].text) << c.markup;
    EXPECT_EQ(got[i].style, c.runs[i].style) << c.markup << " run " << i;
  }
  EXPECT_EQ(m.plainText, c.plain);
}

// Each case lists the markup, its runs in order and the plain text. Closing a tag brings back the
// enclosing style, so z takes #FF8800 again after the red y. Text whose style does not change
// stays in one run, even across a dropped closing tag, a line break or a tag shown as written.
// Short colours double each digit: the 8 in #00F8 becomes 88, an alpha of 136.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParseTest,
    ::testing::Values(
        ParseCase{"plain", {{"plain", ""}}, "plain"}, ParseCase{"", {}, ""},
        ParseCase{"a <b>bold <i>both</i></b> c",
                  {{"a ", ""}, {"bold ", "b"}, {"both", "b i"}, {" c", ""}},
                  "a bold both c"},
        ParseCase{"<B>Caps</B>", {{"Caps", "b"}}, "Caps"},
        ParseCase{"<color=#ff8800>x<color=red>y</color>z</color>",
                  {{"x", "#FF8800"}, {"y", "#FF0000"}, {"z", "#FF8800"}},
                  "xyz"},
        ParseCase{"<color=\"#00F8\">q</color>", {{"q", "#0000FF a136"}}, "q"},
        ParseCase{"<color=#11223380>h</color>", {{"h", "#112233 a128"}}, "h"},
        ParseCase{"<size=20>big<size=50%>half</size></size><size=150%>up</size>",
                  {{"big", "20"}, {"half", "10"}, {"up", "x150"}},
                  "bighalfup"},
        ParseCase{"See <link=\"https://example.org/a\"><u><color=#3399FF>our page</color></u></link>.",
                  {{"See ", ""}, {"our page", "u #3399FF link0"}, {".", ""}},
                  "See our page."},
        ParseCase{"<link=a>x</link><link='b'>y</link>", {{"x", "link0"}, {"y", "link1"}}, "xy"},
        // Mis-nested tags still pair by kind; tags left open run to the end.
        ParseCase{"<b>1<i>2</b>3</i>4", {{"1", "b"}, {"2", "b i"}, {"3", "i"}, {"4", ""}}, "1234"},
        ParseCase{"<b>open", {{"open", "b"}}, "open"},
        // What is not markup is shown as written; a stray closing tag is dropped.
        ParseCase{"a < b <3 <x>y</x> <color=nope>c",
                  {{"a < b <3 <x>y</x> <color=nope>c", ""}},
                  "a < b <3 <x>y</x> <color=nope>c"},
        ParseCase{"<size=abc>t<size=-2>", {{"<size=abc>t<size=-2>", ""}}, "<size=abc>t<size=-2>"},
        ParseCase{"x</b></color>y", {{"xy", ""}}, "xy"},
        ParseCase{"unclosed <b", {{"unclosed <b", ""}}, "unclosed <b"},
        ParseCase{"one<br>two", {{"one\ntwo", ""}}, "one\ntwo"},
        // An unreplaced colour placeholder is not a colour: the tag shows.
        ParseCase{"<color=$LINKCOLOR>go</color>", {{"<color=$LINKCOLOR>go", ""}}, "<color=$LINKCOLOR>go"}));

TEST(RichTextLinks, IdsAndTextsOfLinks) {
  RichTextMarkup m =
      ParseRichText("<link=\"https://a.example\">first <b>link</b></link> and <link=\"\">empty</link>");
  ASSERT_EQ(m.links.size(), 2u);
  EXPECT_EQ(m.links[0].id, "https://a.example");
  // A link's text is joined across the runs inside it, here a plain one and a bold one.
  EXPECT_EQ(m.links[0].text, "first link");
  EXPECT_EQ(m.links[1].id, "");
  EXPECT_EQ(m.links[1].text, "empty");
}

// Sets every span on one line at 10 pixels a byte and 20 pixels high, from the label's top-left.
struct FixedWidthLayouter : TextLayouter {
  // Counts the layouts made, so that a test can tell a reused layout from a new one.
  int layouts = 0;
  std::shared_ptr<FontAsset> FontNamed(const std::string&) override { return nullptr; }
  Vector2 Measure(const TextRequest&) override { return {}; }
  TextLayout Layout(const TextRequest& request) override {
    ++layouts;
    TextLayout layout;
    float x = 0;
    for (const auto& span : request.spans) {
      // The width counts bytes, not characters, so the expected positions hold only for ASCII
      // text.
      float w = 10.0f * static_cast<float>(span.text.size());
      // One list of rectangles is added per span, in the order of the spans, which is how the
      // label's second run gets the second entry.
      layout.spanRects.push_back({{x, 0, w, 20}});
      x += w;
    }
    return layout;
  }
};

class RichTextLabelTest : public Testing::UiTest {
 protected:
  RichTextLabelTest() { TextLayouter::SetCurrent(&layouter); }
  // The current layouter is shared beyond this fixture and points at a member of it, so it has to
  // be cleared before that member is destroyed.
  ~RichTextLabelTest() override { TextLayouter::SetCurrent(nullptr); }
  FixedWidthLayouter layouter;
};

TEST_F(RichTextLabelTest, FindLinkUsesTheLabelsOwnLayoutWithoutAFrameDrawn) {
  auto* go = Box("Body", canvas, {100, 100, 400, 100});
  go->rectTransform()->pivot = {0.5f, 0.5f};  // local origin at the centre: (300, 150)
  go->rectTransform()->anchoredPosition = {300, 150};
  auto* label = go->AddComponent<RichText>();
  label->text = "Visit <link=\"https://x.example\">us</link> today";
  ASSERT_EQ(label->runs().size(), 3u);
  // "us" follows six bytes: 60 to 80 pixels right of the left edge (-200), in the top 20 pixels.
  ASSERT_EQ(label->runs()[1].rects.size(), 1u);
  // The label's local top edge is at 50, so the 20 pixel line spans 30 to 50. In world terms the
  // link covers x 160 to 180 and y 180 to 200: (185, 190) is just right of it and (170, 175) just
  // below.
  EXPECT_EQ(label->runs()[1].rects[0], (Rect{-140, 30, 20, 20}));
  EXPECT_EQ(label->FindIntersectingLink({170, 190}), 0);
  ASSERT_NE(label->FindLink({170, 190}), nullptr);
  EXPECT_EQ(label->FindLink({170, 190})->id, "https://x.example");
  EXPECT_EQ(label->FindLink({185, 190}), nullptr);
  EXPECT_EQ(label->FindLink({170, 175}), nullptr);
  int layouts = layouter.layouts;
  label->FindLink({170, 190});
  EXPECT_EQ(layouter.layouts, layouts) << "an unchanged label is not laid out again";

  go->rectTransform()->anchoredPosition = {400, 150};  // moved: the local rectangles hold
  // The link has moved by 100 with its label and now covers x 260 to 280.
  EXPECT_NE(label->FindLink({270, 190}), nullptr);
  go->rectTransform()->sizeDelta = {200, 100};  // a new left edge: laid out again
  // At 200 wide and centred on 400, the label starts at x 300, which puts the link at 360 to 380.
  // Rectangles kept from the old width would place it at 260 to 280 and miss this point.
  EXPECT_NE(label->FindLink({370, 190}), nullptr);

  label->text = "No links";  // a new text drops the old layout
  EXPECT_EQ(label->FindLink({370, 190}), nullptr);
  EXPECT_TRUE(label->links().empty());
}

TEST_F(RichTextLabelTest, WithoutTextLayoutNoLinkIsFound) {
  TextLayouter::SetCurrent(nullptr);
  auto* label = Box("Body", canvas, {0, 0, 400, 100})->AddComponent<RichText>();
  label->text = "<link=\"a\">all link</link>";
  // The markup is still parsed into runs, but without rectangles there is nothing to hit. With the
  // fixed-width layouter, (10, 90) would lie inside this link.
  EXPECT_TRUE(label->runs()[0].rects.empty());
  EXPECT_EQ(label->FindLink({10, 90}), nullptr);
}

TEST_F(RichTextLabelTest, PlainTextOfALabelDropsMarkupOnlyWithRichText) {
  auto* label = Box("Label", canvas, {0, 0, 100, 100})->AddComponent<Text>();
  label->text = "<b>Hi</b>";
  EXPECT_EQ(label->plainText(), "Hi");
  // The switch comes after the text was set and read, so plainText has to follow the flag and not
  // an earlier result.
  label->supportRichText = false;
  EXPECT_EQ(label->plainText(), "<b>Hi</b>");
}

}  // namespace
}  // namespace Velorin
