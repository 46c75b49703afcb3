/*
 * Checks that characters missing from a label's font are measured and drawn with a named fallback
 * font, and that this font is loaded when first needed. Two inputs steer it: the process-wide list
 * of names, and the loader set on a text renderer, which turns a name into a font or null. The
 * first fixture compares default-font text with the same text set in the Chinese font on a bare
 * renderer; the second draws a whole scene and looks for a link's ink. Both clear the list of
 * names when they go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/render_fixture.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/rich_text.h"

namespace Velorin {
namespace {

// Sets the process-wide list of fallback names for one test and clears it afterwards.
class FallbackNames {
 public:
  explicit FallbackNames(std::vector<std::string> names) {
    TextLayouter::SetFallbackFontNames(std::move(names));
  }
  // Clears the list instead of restoring an earlier one, so two of these must not be nested. A
  // test may still replace the list itself, as the cleanup does not depend on its contents.
  ~FallbackNames() { TextLayouter::SetFallbackFontNames({}); }
};

// A renderer whose fallback names find the packaged Chinese font, counting how often a
// fallback is read.
class FontFallbackTest : public ::testing::Test {
 protected:
  FontFallbackTest() {
    text.fallback().SetLoader([this](const std::string& name) {
      // Counts each request to the loader, also one that ends in null. The fonts exist by now
      // because members are initialised before the constructor body runs.
      ++loads;
      return name == "chinese" ? chinese : nullptr;
    });
  }

  static TextRequest Request(const std::shared_ptr<FontAsset>& font, std::string text, float width = 200) {
    return Testing::OneSpan(font, std::move(text), width, 200);
  }
  float Width(const std::shared_ptr<FontAsset>& font, const std::string& s) {
    return text.Measure(Request(font, s)).x;
  }
  // What SDL_ttf alone makes of the text in the default font, missing glyphs and all.
  float OwnFontWidth(const std::string& s) {
    int w = 0, h = 0;
    // Size 16 is what OneSpan asks for, so this width is comparable with Width for the same
    // string.
    TTF_SizeUTF8(text.fonts().Get(latin, 16, kFontRegular), s.c_str(), &w, &h);
    return static_cast<float>(w);
  }

  FallbackNames names{{"chinese"}};
  std::shared_ptr<FontAsset> latin = Testing::LoadTestFont();
  std::shared_ptr<FontAsset> chinese = Testing::LoadTestFont("WenQuanYiMicroHei.ttf");
  TextRenderer text;
  int loads = 0;
};

TEST_F(FontFallbackTest, ChineseInTheDefaultFontLooksAsInTheChineseFont) {
  const std::string heart = "心脏位于胸腔中部偏左";
  struct Case {
    const char* name;
    float width;
    bool bestFit;
  };
  const Case cases[] = {{"one line", 200, false}, {"wrapped", 50, false}, {"best fit", 60, true}};
  for (const auto& c : cases) {
    TextRequest mine = Request(latin, heart, c.width);
    TextRequest theirs = Request(chinese, heart, c.width);
    for (TextRequest* r : {&mine, &theirs}) {
      r->bestFit = c.bestFit;
      r->minSize = 8;
      r->maxSize = 40;
      r->height = c.bestFit ? 60 : 200;
    }
    TextPicture fallen = text.Draw(mine);
    TextPicture own = text.Draw(theirs);
    ASSERT_TRUE(fallen.texture && own.texture) << c.name;
    EXPECT_EQ(fallen.fontSize, own.fontSize) << c.name;
    EXPECT_EQ(fallen.lineCount, own.lineCount) << c.name;
    EXPECT_FLOAT_EQ(fallen.textWidth, own.textWidth) << c.name;
    EXPECT_EQ(fallen.offset, own.offset) << c.name;
    ASSERT_EQ(fallen.texture->width(), own.texture->width()) << c.name;
    ASSERT_EQ(fallen.texture->height(), own.texture->height()) << c.name;
    EXPECT_TRUE(fallen.texture->pixels() == own.texture->pixels()) << c.name << ": the same glyphs";
  }
  EXPECT_NE(Width(latin, heart), OwnFontWidth(heart)) << "not the missing glyph's box";
}

TEST_F(FontFallbackTest, MixedTextMeasuresAsTheSumOfItsParts) {
  // Parts in turn: Latin, Chinese, Latin…
  const std::vector<std::vector<std::string>> cases = {
      {"Heart", "心脏"}, {"", "关于", "Velorin"}, {"A", "中", "B"}, {"x", "肺", "", "肝"}};
  for (const auto& parts : cases) {
    std::string mixed;
    float sum = 0;
    // The index's parity picks the font, so an empty part keeps the turns in step: in the second
    // case it takes the Latin place, and 关于 at index 1 is measured in the Chinese font.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      mixed += parts[i];
      sum += Width(i % 2 == 0 ? latin : chinese, parts[i]);
    }
    EXPECT_FLOAT_EQ(Width(latin, mixed), sum) << mixed;
  }
}

TEST_F(FontFallbackTest, LatinTextNeverReadsTheFallbackFont) {
  TextPicture p = text.Draw(Request(latin, "Skeleton and muscles, ÀÉÎ, Привет"));
  EXPECT_TRUE(p.texture);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(text.fallback().loadedCount(), 0u);

  text.Draw(Request(latin, "Heart 心"));
  // A different text, so a reused picture of the first cannot explain why the count stays at one.
  text.Draw(Request(latin, "Lung 肺"));
  EXPECT_EQ(loads, 1) << "read once, when first needed";
  EXPECT_EQ(text.fallback().loadedCount(), 1u);
}

TEST_F(FontFallbackTest, WithoutAFallbackThatHasTheCharacterTheLabelsFontDrawsIt) {
  const std::string heart = "心脏";
  struct Case {
    const char* name;
    std::vector<std::string> names;
    int warnings;
  };
  // An empty list has nothing to load and warns of nothing; a name the loader answers with null
  // costs one warning; a font that loads but lacks the characters is passed over silently.
  const Case cases[] = {{"none named", {}, 0}, {"missing", {"missing"}, 1}, {"not Chinese", {"latin"}, 0}};
  for (const auto& c : cases) {
    TextLayouter::SetFallbackFontNames(c.names);
    text.fallback().SetLoader([this](const std::string& name) { return name == "latin" ? latin : nullptr; });
    LogCapture log;
    EXPECT_FLOAT_EQ(Width(latin, heart), OwnFontWidth(heart)) << c.name;
    // A second text needs the fallback again, yet the missing font must still have produced one
    // log line in total, not one per text.
    EXPECT_FLOAT_EQ(Width(latin, heart + "!"), OwnFontWidth(heart + "!")) << c.name << ": asked again";
    EXPECT_EQ(static_cast<int>(log.Lines().size()), c.warnings) << c.name;
  }
}

TEST_F(FontFallbackTest, ChangingTheListRedrawsCachedPictures) {
  Object owner;
  TextRequest r = Request(latin, "心脏");
  TextLayouter::SetFallbackFontNames({});
  float boxes = text.Render(&owner, r).textWidth;
  TextLayouter::SetFallbackFontNames({"chinese"});
  // Owner and request are the same as in the first call, so the changed list is the one reason for
  // a new picture.
  EXPECT_FLOAT_EQ(text.Render(&owner, r).textWidth, Width(chinese, "心脏"));
  EXPECT_NE(boxes, Width(chinese, "心脏"));
}

// A rich-text label in the default font, drawn in a frame, with a green link inside Chinese text.
class FallbackSceneTest : public Testing::RenderTest {
 protected:
  FallbackSceneTest() {
    frontend.text().fallback().SetLoader([this](const std::string&) { return chinese; });
  }
  FallbackNames names{{"chinese"}};
  std::shared_ptr<FontAsset> chinese = Testing::LoadTestFont("WenQuanYiMicroHei.ttf");
};

TEST_F(FallbackSceneTest, RichTextLinksInChineseAreFoundWhereTheyAreDrawn) {
  auto* label = Box("About", canvas, {0, 100, 200, 50})->AddComponent<RichText>();
  label->text = "关于<color=#00FF00><link=\"site\">网站</link></color>信息";
  label->fontSize = 20;
  Draw();

  // Where the green link's ink is.
  int left = kSize, right = -1;
  float middle = 0;
  int greens = 0;
  for (int y = 100; y < 150; ++y)
    for (int x = 0; x < kSize; ++x)
      if (At(x, y).g > 128 && At(x, y).r < 64) {
        left = std::min(left, x), right = std::max(right, x);
        middle += static_cast<float>(y), ++greens;
      }
  // Stops here when no ink was found, since the division below would have a zero count.
  ASSERT_GT(greens, 20);
  middle /= static_cast<float>(greens);

  // Two Chinese characters at 20 pixels each lead, in the Chinese font's advance.
  TextRequest lead;
  lead.font = chinese;
  lead.spans.emplace_back().text = "关于";
  lead.fontSize = 20;
  lead.width = 200;
  lead.height = 50;
  float leadWidth = frontend.text().Measure(lead).x;
  EXPECT_NEAR(static_cast<float>(left), leadWidth, 3) << "the link starts after the Chinese lead";

  const TextLink* link = label->FindLink({static_cast<float>(left + right) / 2, middle});
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->id, "site");
  // Eight pixels is less than one 20-pixel character, so these points fall on the neighbouring
  // Chinese text and not on empty space.
  EXPECT_EQ(label->FindLink({static_cast<float>(left) - 8, middle}), nullptr) << "the lead is no link";
  EXPECT_EQ(label->FindLink({static_cast<float>(right) + 8, middle}), nullptr) << "nor is the tail";
}

}  // namespace
}  // namespace Velorin
