#include <gtest/gtest.h>

#include <string>

#include "platform/render/render_fixture.h"
#include "platform/render/text_renderer.h"
#include "platform/text/text_culture.h"

namespace Velorin {
namespace {

class TextRendererTest : public ::testing::Test {
 protected:
  TextRequest Request(std::string text, float width = 100, float height = 100) {
    return Testing::OneSpan(font, std::move(text), width, height);
  }

  std::shared_ptr<FontAsset> font = Testing::LoadTestFont();
  TextRenderer text;
};

TEST_F(TextRendererTest, WrapsAtSpacesBreaksLongWordsAndHonoursNewlines) {
  struct Case {
    std::string text;
    bool wrap;
    int lines;
  };
  const Case cases[] = {
      {"short", true, 1},
      {"one two three four five six seven", true, 4},
      {"one two three four five six seven", false, 1},
      {"first\nsecond\n\nfourth", true, 4},
      {"Pneumonoultramicroscopicsilicovolcanoconiosis", true, 4},
      {"   ", true, 1},
  };
  for (const auto& c : cases) {
    // The height of 1000 leaves ample room, so the line count comes from the width of 100 and the
    // newlines.
    TextRequest r = Request(c.text, 100, 1000);
    r.wrap = c.wrap;
    TextPicture p = text.Draw(r);
    EXPECT_EQ(p.lineCount, c.lines) << c.text;
    // One pixel over the width of 100 is tolerated. Unwrapped text may be wider than its
    // rectangle, so it is left out of this check.
    if (c.wrap && c.lines > 1) {
      EXPECT_LE(p.texture->width(), 101) << c.text;
    }
  }
}

TEST_F(TextRendererTest, AlignmentPlacesTheTextInItsRectangle) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float x, y;  // where the picture's centre should be, roughly, in a 200 × 200 label
  };
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, 20, 10},
      {HorizontalAlign::Center, VerticalAlign::Middle, 100, 100},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 180, 190},
  };
  for (const auto& c : cases) {
    TextRequest r = Request("Heart", 200, 200);
    r.horizontal = c.h;
    r.vertical = c.v;
    TextPicture p = text.Draw(r);
    ASSERT_TRUE(p.texture);
    // The offset is the picture's top left corner in the label, so half its size is added to get
    // the centre. A picture 40 wide at offset 0 gives 20, as the Left case expects. The expected
    // centres lie at least 80 apart on each axis, so the tolerances of 24 and 12 cannot confuse
    // one alignment with another.
    float cx = p.offset.x + static_cast<float>(p.texture->width()) / 2;
    float cy = p.offset.y + static_cast<float>(p.texture->height()) / 2;
    EXPECT_NEAR(cx, c.x, 24);
    EXPECT_NEAR(cy, c.y, 12);
  }
}

TEST_F(TextRendererTest, BestFitTakesTheLargestSizeThatFits) {
  TextRequest r = Request("Skeleton", 200, 60);
  r.bestFit = true;
  r.minSize = 8;
  r.maxSize = 200;
  TextPicture wide = text.Draw(r);
  // The request asks for size 16, so a larger result shows that the size came from the search
  // between minSize and maxSize.
  EXPECT_GT(wide.fontSize, 16);
  EXPECT_LE(wide.textWidth, 200.5f);
  EXPECT_LE(wide.textHeight, 60.5f);

  r.width = 100;
  TextPicture narrow = text.Draw(r);
  EXPECT_LT(narrow.fontSize, wide.fontSize);

  r.width = 1;  // nothing fits: the smallest size
  EXPECT_EQ(text.Draw(r).fontSize, 8);
}

TEST_F(TextRendererTest, TruncationDropsLinesThatDoNotFit) {
  TextRequest r = Request("a\nb\nc\nd", 100, 40);  // room for two lines of 16 px text
  // Without truncation the lines overflow the rectangle and still count; with it, lineCount covers
  // only the lines kept.
  r.truncate = false;
  EXPECT_EQ(text.Draw(r).lineCount, 4);
  r.truncate = true;
  EXPECT_EQ(text.Draw(r).lineCount, 2);
}

TEST_F(TextRendererTest, SpansAreLaidOutWordByWordAndReportWhereTheyWent) {
  TextRequest r = Request("Read the ", 120, 200);
  r.spans.push_back({"terms of service", true, false, true, Color{0, 0, 1, 1}, 0});
  r.spans.push_back({" now.", false, false, false, {}, 24});
  TextPicture p = text.Draw(r);
  // spanRects has one list per span, and a span gets one rectangle for each line it occupies. The
  // sizes are asserted before the lists are indexed.
  ASSERT_EQ(p.spanRects.size(), 3u);
  EXPECT_EQ(p.spanRects[0].size(), 1u);
  ASSERT_EQ(p.spanRects[1].size(), 2u);  // the link wraps onto a second line
  EXPECT_GT(p.spanRects[1][1].y, p.spanRects[1][0].y);
  EXPECT_TRUE(p.coloured);
  // The larger span makes its line taller than the others.
  EXPECT_GT(p.spanRects[2][0].height, p.spanRects[0][0].height);
}

TEST_F(TextRendererTest, UnchangedLabelsAreDrawnOnce) {
  Object label;
  TextRequest r = Request("Score 10");
  // The cache is keyed by the owner and compares the request: an equal request reuses the picture,
  // while a changed text draws again and replaces the owner's entry, so cachedCount stays at 1.
  text.Render(&label, r);
  text.Render(&label, r);
  EXPECT_EQ(text.drawCount(), 1u);
  r.spans[0].text = "Score 20";
  text.Render(&label, r);
  EXPECT_EQ(text.drawCount(), 2u);
  EXPECT_EQ(text.cachedCount(), 1u);
}

TEST_F(TextRendererTest, PicturesOfGoneOwnersAreDropped) {
  {
    Object label;
    text.Render(&label, Request("Bye"));
    EXPECT_EQ(text.cachedCount(), 1u);
  }
  // The label is destroyed at the closing brace above, and its picture must be gone once the next
  // frame starts.
  text.NextFrame();
  EXPECT_EQ(text.cachedCount(), 0u);
}

TEST_F(TextRendererTest, ChineseBreaksBetweenWordsByIcusRules) {
  TextCulture::SetLocale("zh-Hans");
  auto chinese = Testing::LoadTestFont("WenQuanYiMicroHei.ttf");
  auto width = [&](const std::string& s) {
    TextRequest r = Request(s, 1000);
    r.font = chinese;
    return text.Measure(r).x;
  };
  struct Case {
    std::string text;
    std::string room;  // the line is as wide as this text, and a hair more
    std::string firstLine;
  };
  const Case cases[] = {
      // A word stays whole: 心脏 (heart) is not split after 心, nor 位于 after 位.
      {"心脏位于胸腔中部", "心脏位", "心脏"},
      {"心脏位于胸腔中部", "心脏位于胸", "心脏位于"},
      // An opening quotation mark goes to the next line with the word it opens.
      {"请通过“反馈”页面告诉我们", "请通过“", "请通过"},
      // Closing punctuation stays with the character before it; an opening bracket with the one
      // after it.
      {"一二三四五六，七八", "一二三四五六", "一二三四五"},
      {"一二三四五（六七", "一二三四五（", "一二三四五"},
      // A Latin word and the Chinese after it share a line, with a space between them or none.
      {"Velorin是一款解剖学测验游戏", "Velorin是一款解", "Velorin是一款"},
      {"Velorin 是一款解剖学测验游戏", "Velorin 是一款解", "Velorin 是一款"},
  };
  for (const auto& c : cases) {
    TextRequest r = Request(c.text, width(c.room) + 1, 200);
    r.font = chinese;
    TextLayout l = text.Layout(r);
    ASSERT_GT(l.spanRects[0].size(), 1u) << c.text;
    EXPECT_FLOAT_EQ(l.spanRects[0][0].width, width(c.firstLine)) << c.text << " in the room of " << c.room;
  }
  TextCulture::SetLocale(TextCulture::DefaultLocale());
}

TEST_F(TextRendererTest, LatinWordsBreakAfterAHyphenToo) {
  const float room = text.Measure(Request("Gluten-trig", 1000)).x;
  TextLayout l = text.Layout(Request("Gluten-triggered", room, 200));
  ASSERT_EQ(l.spanRects[0].size(), 2u);
  EXPECT_FLOAT_EQ(l.spanRects[0][0].width, text.Measure(Request("Gluten-", 1000)).x);
}

TEST_F(TextRendererTest, DisplayFormArabicIsDrawnAsStored) {
  // "مرحبا" in presentation forms, already in visual order.
  TextPicture p = text.Draw(Request("\uFE8E\uFE92\uFEA3\uFEAE\uFEE3", 200, 100));
  ASSERT_TRUE(p.texture);
  EXPECT_GT(p.texture->width(), 20);
}

TEST_F(TextRendererTest, ArabicVowelMarksSitOnTheirLetters) {
  // Display form: the mark follows its letter. Shaped as plain text, a mark was set after the
  // letter, beside it; shaped as Arabic (left to right) it goes onto the letter.
  auto draw = [&](const std::string& s) {
    TextRequest r = Request(s, 400, 200);
    r.fontSize = 64;
    return text.Draw(r);
  };
  struct Case {
    const char* name;
    std::string letter, marked;
  } cases[] = {
      {"damma on alef with hamza", "\uFE83", "\uFE83\u064F"},
      {"shadda on dal", "\uFE95\uFEAA", "\uFE95\uFEAA\u0651"},
  };
  for (const Case& c : cases) {
    TextPicture letter = draw(c.letter), marked = draw(c.marked);
    ASSERT_TRUE(letter.texture && marked.texture) << c.name;
    // Beside its letter a mark adds its whole width (some 25 pixels at this size).
    EXPECT_LE(marked.texture->width(), letter.texture->width() + 4) << c.name << ": over the letters";
    EXPECT_FLOAT_EQ(marked.offset.y + static_cast<float>(marked.texture->height()),
                    letter.offset.y + static_cast<float>(letter.texture->height()))
        << c.name << ": on the same baseline";
  }
}

TEST_F(TextRendererTest, MissingOrBrokenFontsDrawNothingAndSaySoOncePerFont) {
  TextRequest r = Request("Hello");
  r.font = nullptr;
  EXPECT_FALSE(text.Draw(r).texture);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {{"empty", {}}, {"broken", {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    LogCapture log;
    r.font = std::make_shared<FontAsset>();
    r.font->name = c.name;
    r.font->bytes = c.bytes;
    // Going to 24 and back to 16 shows that the error is logged once per font, not once per size
    // or per draw.
    for (float size : {16.0f, 24.0f, 16.0f}) {
      r.fontSize = size;
      EXPECT_FALSE(text.Draw(r).texture) << c.name;
    }
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, std::string("Could not open font: ") + c.name + ": "))
        << log.Lines()[0].message;
    // The fixed text is 23 characters and the longer name, "broken", adds 6, so a message of more
    // than 29 must go on after the prefix.
    EXPECT_GT(log.Lines()[0].message.size(), std::string("Could not open font: : ").size() + 6)
        << "SDL_ttf's reason follows";
  }
}

}  // namespace
}  // namespace Velorin

namespace Velorin {
namespace {

// Uses Render with one owner for each call, so a second LineTops call replaces the picture of the
// first. The tops are copied out before that can happen.
class TextWrapOrderTest : public ::testing::Test {
 protected:
  // Three one-word spans in a rectangle that holds one word a line; the top of each span.
  std::vector<float> LineTops(const std::vector<std::string>& words) {
    TextRequest r;
    r.font = Testing::LoadTestFont();
    r.fontSize = 16;
    r.width = 70;
    r.height = 200;
    for (std::size_t i = 0; i < words.size(); ++i) {
      r.spans.emplace_back();
      // The space after each word but the last belongs to that word's span and gives the line
      // somewhere to break.
      r.spans.back().text = words[i] + (i + 1 < words.size() ? " " : "");
    }
    const TextPicture& picture = text.Render(&owner, r);
    std::vector<float> tops;
    // A span without rectangles yields -1, which keeps the result aligned with the words by index.
    for (const auto& rects : picture.spanRects) tops.push_back(rects.empty() ? -1 : rects.front().y);
    return tops;
  }
  TextRenderer text;
  Object owner;
};

TEST_F(TextWrapOrderTest, StoredArabicReadsItsLinesFromTheEndOfTheText) {
  // Left-to-right text fills its lines from the start of the text.
  auto latin = LineTops({"first", "second", "third"});
  EXPECT_LT(latin[0], latin[1]);
  EXPECT_LT(latin[1], latin[2]);
  // Arabic is stored in display order (presentation forms, visual order): the text's end is what
  // a reader meets first, so it goes on the first line.
  auto arabic = LineTops({"ﺔﺠﻴﺘﻨﻟﺍ", "ﺐﻠﻘﻟﺍ", "ﺪﺒﻜﻟﺍ"});
  // y grows downwards, so the greater top means that the first stored word stands on the lowest
  // line.
  EXPECT_GT(arabic[0], arabic[1]);
  EXPECT_GT(arabic[1], arabic[2]);
}

}  // namespace
}  // namespace Velorin
