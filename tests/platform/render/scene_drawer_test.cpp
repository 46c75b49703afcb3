/*
 * Draws small widget trees through a headless frontend and checks the resulting pixels, the
 * renderer's upload and cache counters and the text draw counter. Tests build objects under the
 * fixture's canvas, call Draw to step and capture a frame, then read it with At for one pixel or
 * Inked for a count. Positions are relative to the parent's lower-left corner with y upwards,
 * while texture rows count from the top. A change to a widget shows in At and Inked after the next
 * Draw, but links can be looked up before a frame exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/render_fixture.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/painter.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace Velorin {
namespace {

using Testing::NearRgb;
using Testing::SolidTexture;

class SceneDrawerTest : public Testing::RenderTest {};

TEST_F(SceneDrawerTest, CanvasGroupAlphaBlendsOverTheClearColour) {
  frontend.clearColor = Color{0, 0, 1, 1};
  auto* panel = Box("Panel", canvas, {0, 0, 200, 200});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* inner = Box("Inner", panel, {0, 0, 200, 200});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;  // groups multiply: a quarter
  auto* image = Box("Red", inner, {10, 10, 50, 50})->AddComponent<Image>();
  image->sprite = Sprite::Create(SolidTexture(4, 4, kRed), {0, 0, 4, 4});
  image->color = {1, 1, 1, 0.5f};  // and the colour's own alpha: an eighth
  auto* solo = Box("Solo", inner, {100, 100, 50, 50});
  // Cuts this box off from the groups above it, so its child is drawn opaque instead of at a
  // quarter.
  solo->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  ColourBox("Opaque", solo, {0, 0, 50, 50}, Color::Red());

  Draw();
  // One eighth of red over blue: 255 / 8 is about 32 and 255 × 7 / 8 about 223. The last point,
  // (80, 80), lies outside both boxes and shows the clear colour.
  EXPECT_THAT(At(30, 30), NearRgb(Rgba8{32, 0, 223}));
  EXPECT_THAT(At(120, 120), NearRgb(kRed));
  EXPECT_THAT(At(80, 80), NearRgb(kBlue));
}

TEST_F(SceneDrawerTest, WhatIsNotShownDrawsNothing) {
  struct Case {
    const char* what;
    std::function<void(GameObject* parent, Image* image)> hide;
  };
  const Case cases[] = {
      {"hidden object", [](GameObject*, Image* i) { i->gameObject()->SetActive(false); }},
      {"hidden parent", [](GameObject* p, Image*) { p->SetActive(false); }},
      {"disabled image", [](GameObject*, Image* i) { i->enabled = false; }},
      {"transparent group", [](GameObject* p, Image*) { p->AddComponent<CanvasGroup>()->alpha = 0; }},
      {"transparent colour", [](GameObject*, Image* i) { i->color.a = 0; }},
  };
  for (const auto& c : cases) {
    auto* parent = Box(c.what, canvas, {0, 0, 200, 200});
    Image* image = ColourBox("Image", parent, {50, 50, 100, 100}, Color::Red());
    c.hide(parent, image);
    Draw();
    EXPECT_EQ(Inked({0, 0, 200, 200}, true), 0) << c.what;
    // Removed so that the next case starts from an empty canvas; what a failed case left visible
    // would otherwise be counted again.
    GameObject::Destroy(parent);
  }
}

TEST_F(SceneDrawerTest, LaterSiblingsAndChildrenCoverEarlierOnes) {
  auto* first = ColourBox("First", canvas, {0, 0, 120, 120}, Color::Red())->gameObject();
  ColourBox("Child", first, {0, 0, 40, 40}, Color{0, 0, 1, 1});
  // The boxes span 0..120 and 60..180 on both axes, so (90, 90) lies in the overlap and tells
  // which was drawn last.
  ColourBox("Second", canvas, {60, 60, 120, 120}, Color{0, 1, 0, 1});

  Draw();
  EXPECT_THAT(At(20, 20), NearRgb(kBlue));  // child over its parent
  EXPECT_THAT(At(50, 50), NearRgb(kRed));
  EXPECT_THAT(At(90, 90), NearRgb(kGreen));  // later sibling over the earlier one's subtree
  EXPECT_THAT(At(150, 150), NearRgb(kGreen));

  first->SetSiblingIndex(1);
  Draw();
  EXPECT_THAT(At(90, 90), NearRgb(kRed));
}

TEST_F(SceneDrawerTest, HigherCanvasOrderDrawsOverLowerRoots) {
  auto* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<Canvas>()->sortingOrder = 1;
  ColourBox("Top", overlay, {0, 0, 200, 200}, Color{0, 1, 0, 1});
  overlay->SetSiblingIndex(0);  // scene order alone would draw the canvas over it
  ColourBox("Below", canvas, {0, 0, 200, 200}, Color::Red());
  Draw();
  EXPECT_THAT(At(100, 100), NearRgb(kGreen));
}

TEST_F(SceneDrawerTest, MasksClipTheirSubtreeAndNestedMasksIntersect) {
  auto* outer = Box("Outer", canvas, {20, 20, 100, 100});
  outer->AddComponent<RectMask2D>();
  // Offsets of -20 here and -70 below cancel the parents' positions, so both images would cover
  // the whole 200 × 200 screen without the masks.
  ColourBox("Wide", outer, {-20, -20, 200, 200}, Color::Red());
  auto* inner = Box("Inner", outer, {50, 50, 100, 100});  // screen 70..170
  inner->AddComponent<RectMask2D>();
  ColourBox("Nested", inner, {-70, -70, 200, 200}, Color{0, 1, 0, 1});
  Image* free = ColourBox("Unmasked", outer, {130, 0, 20, 20}, Color{0, 0, 1, 1});
  // The box lies at screen 150..170 by 20..40, outside the outer mask, which ends at 120; it shows
  // because it opts out of masking.
  free->maskable = false;

  Draw();
  EXPECT_EQ(Inked({20, 20, 100, 100}, false, kClear) - 20 * 20, 0);  // only the unmasked box
  EXPECT_THAT(At(150, 30), NearRgb(kBlue));
  EXPECT_THAT(At(30, 30), NearRgb(kRed));
  EXPECT_THAT(At(100, 100), NearRgb(kGreen));  // inside both
  EXPECT_THAT(At(130, 130), NearRgb(kClear));  // inside the inner mask only

  outer->GetComponent<RectMask2D>()->enabled = false;
  Draw();
  EXPECT_THAT(At(5, 5), NearRgb(kRed));
}

// A 6 × 6 texture: a red frame two pixels wide around a green middle.
TexturePtr FramedTexture() {
  auto t = SolidTexture(6, 6, {255, 0, 0, 255});
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) t->SetPixel(x, y, {0, 255, 0, 255});
  return t;
}

TEST_F(SceneDrawerTest, SlicedImagesKeepTheirBorderAndStretchTheMiddle) {
  auto* image = Box("Sliced", canvas, {0, 0, 100, 60})->AddComponent<Image>();
  // The border of two texture pixels per side keeps its size, so on the 100 × 60 box row 1 and
  // column 98 are still red, and row 3 is already in the stretched green middle.
  image->sprite = Sprite::Create(FramedTexture(), {0, 0, 6, 6}, {0.5f, 0.5f}, 100, {2, 2, 2, 2});
  image->type = Image::Type::Sliced;
  Draw();
  EXPECT_THAT(At(1, 1), NearRgb(kRed));
  EXPECT_THAT(At(50, 1), NearRgb(kRed));  // the bottom edge is stretched, not scaled up
  EXPECT_THAT(At(98, 30), NearRgb(kRed));
  EXPECT_THAT(At(50, 3), NearRgb(kGreen));
  EXPECT_THAT(At(50, 30), NearRgb(kGreen));

  image->fillCenter = false;
  Draw();
  EXPECT_THAT(At(50, 30), NearRgb(kClear));
  EXPECT_THAT(At(1, 1), NearRgb(kRed));
}

TEST_F(SceneDrawerTest, FilledImagesShowTheirShare) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Vector2 shown, hidden;
  };
  // Vertical from origin 1 at 0.25 fills y 75 to 100, so 90 is red and 60 is not. Radial from the
  // bottom at 0.6 sweeps 216° clockwise: (20, 60) lies at about 108° and is shown, (80, 60) at
  // about 252° and is hidden.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.5f, {20, 50}, {80, 50}},
      {Image::FillMethod::Horizontal, 1, 0.5f, {80, 50}, {20, 50}},
      {Image::FillMethod::Vertical, 0, 0.25f, {50, 10}, {50, 40}},
      {Image::FillMethod::Vertical, 1, 0.25f, {50, 90}, {50, 60}},
      {Image::FillMethod::Radial360, 2, 0.25f, {70, 90}, {30, 90}},  // from the top, clockwise
      {Image::FillMethod::Radial360, 0, 0.6f, {20, 60}, {80, 60}},
  };
  auto* image = Box("Filled", canvas, {0, 0, 100, 100})->AddComponent<Image>();
  image->sprite = Sprite::Create(SolidTexture(8, 8, kRed), {0, 0, 8, 8});
  image->type = Image::Type::Filled;
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    Draw();
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
    EXPECT_THAT(At(static_cast<int>(c.shown.x), static_cast<int>(c.shown.y)), NearRgb(kRed));
    EXPECT_THAT(At(static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y)), NearRgb(kClear));
  }
}

TEST_F(SceneDrawerTest, RawImagesShowTheirUvRectAndSpritesTheirRectangle) {
  auto texture = SolidTexture(2, 2, kRed);
  texture->SetPixel(1, 0, kGreen);  // top right (rows from the top)
  auto* raw = Box("Raw", canvas, {0, 0, 50, 50})->AddComponent<RawImage>();
  raw->texture = texture;
  // UV coordinates count up from the bottom, so the quarter starting at (0.5, 0.5) is the
  // top-right pixel, the one set green above.
  raw->uvRect = {0.5f, 0.5f, 0.5f, 0.5f};
  auto* image = Box("Sprite", canvas, {100, 0, 50, 50})->AddComponent<Image>();
  image->sprite = Sprite::Create(texture, {1, 1, 1, 1});  // also the top right: y counts up
  Draw();
  // With green as the base colour, Inked counts pixels that are not green; zero means the box is
  // filled completely.
  EXPECT_EQ(Inked({0, 0, 50, 50}, true, kGreen), 0);
  EXPECT_EQ(Inked({100, 0, 50, 50}, true, kGreen), 0);
}

TEST_F(SceneDrawerTest, ChangedTexturesAreUploadedAgainAndDeadOnesDropped) {
  auto* raw = Box("Raw", canvas, {0, 0, 50, 50})->AddComponent<RawImage>();
  raw->texture = SolidTexture(2, 2, kRed);
  Draw();
  // The upload and cache counters belong to the SDL renderer, so the cast relies on the headless
  // frontend using one; static_cast does not check it.
  auto* renderer = static_cast<SdlRenderer*>(frontend.renderer());
  std::size_t uploads = renderer->uploadCount();
  Draw();
  EXPECT_EQ(renderer->uploadCount(), uploads);  // unchanged: no upload

  raw->texture->Fill(kGreen);
  Draw();
  EXPECT_THAT(At(10, 10), NearRgb(kGreen));

  std::size_t cached = renderer->cachedTextureCount();
  // Lets go of the test's reference to the old texture. Its cache entry has to go while the new
  // one comes, which leaves the count as it was.
  raw->texture = SolidTexture(2, 2, kBlue);
  Draw();
  Draw();
  EXPECT_THAT(At(10, 10), NearRgb(kBlue));
  EXPECT_EQ(renderer->cachedTextureCount(), cached);  // the old one went
}

TEST_F(SceneDrawerTest, ReadPixelsReturnsTheScreenRectangleRowsFromTheTop) {
  ColourBox("BottomLeft", canvas, {0, 0, 10, 10}, Color::Red());
  ColourBox("Above", canvas, {0, 10, 10, 10}, Color{0, 1, 0, 1});
  Draw();
  // The rectangle is measured from the bottom of the screen, the result's rows from the top: row 2
  // of 20 is screen y 17, in the green box, and row 17 is y 2, in the red one.
  TexturePtr part = frontend.renderer()->ReadPixels({0, 0, 10, 20});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->width(), 10);
  EXPECT_EQ(part->height(), 20);
  EXPECT_THAT(part->GetPixel(5, 2), NearRgb(kGreen));  // the top row is the upper box
  EXPECT_THAT(part->GetPixel(5, 17), NearRgb(kRed));
  EXPECT_EQ(part->GetPixel(5, 17).a, 255);

  // Starting at 190 on a 200-pixel screen leaves 10 columns; a rectangle wholly outside gives null
  // instead of an empty texture.
  EXPECT_EQ(frontend.renderer()->ReadPixels({190, 190, 50, 50})->width(), 10);  // clamped
  EXPECT_FALSE(frontend.renderer()->ReadPixels({300, 300, 10, 10}));
}

TEST_F(SceneDrawerTest, TextInksInsideItsRectangleOnly) {
  auto* label = Box("Label", canvas, {50, 50, 100, 60})->AddComponent<Text>();
  label->text = "Hello anatomy, this wraps and is cut off below";
  label->fontSize = 18;
  Draw();
  // The lower limit keeps the check below from passing on a label that draws nothing at all.
  EXPECT_GT(Inked({50, 50, 100, 60}, true), 50);
  EXPECT_EQ(Inked({50, 50, 100, 60}, false), 0);
}

TEST_F(SceneDrawerTest, ALabelIsMeasuredAsItIsDrawnOnAScaledCanvas) {
  // The canvas at half scale: a label of 44 is drawn at 22 pixels. Glyph widths do not halve
  // exactly, so a text measured at 44 took a line more than it was drawn with at some widths (an
  // about card a line too tall).
  scaler->referenceResolution = {2 * kSize, 2 * kSize};
  // The new reference size is put into effect by hand here: 200 / 400 gives the scale of 0.5.
  scaler->Apply(kSize, kSize);
  const std::string text = "Scopri di più su Velorin: <color=#3399FF>velorin.example</color>";
  auto* label = Box("Card", canvas, {0, 0, 300, 200})->AddComponent<RichText>();
  label->text = text;
  label->fontSize = 44;
  Draw();
  for (float width = 260; width <= 420; width += 3) {
    label->rectTransform()->sizeDelta = {width, 200};
    // Builds by hand what the screen gets: half the font size and half the width, in pixels. The
    // measured height is doubled to return to canvas units, so a label 260 wide is compared with
    // text set in 130 pixels.
    TextRequest drawn;
    drawn.font = font;
    drawn.spans.resize(2);
    drawn.spans[0].text = "Scopri di più su Velorin: ";
    drawn.spans[1].text = "velorin.example";
    drawn.fontSize = 22;
    drawn.wrap = true;
    drawn.width = width / 2;
    EXPECT_FLOAT_EQ(label->PreferredSize(Axis::Vertical), frontend.text().Measure(drawn).y * 2) << width;
  }
}

TEST_F(SceneDrawerTest, UnchangedLabelsAreNotDrawnAgain) {
  auto* label = Box("Label", canvas, {0, 100, 200, 50})->AddComponent<Text>();
  label->text = "Score 10";
  label->fontSize = 30;
  Draw();
  std::size_t draws = frontend.text().drawCount();
  Draw();
  EXPECT_EQ(frontend.text().drawCount(), draws);

  label->color = Color{0, 1, 0, 1};  // a tint, not a new picture
  Draw();
  EXPECT_EQ(frontend.text().drawCount(), draws);
  int green = 0;
  for (int x = 0; x < kSize; ++x)
    for (int y = 100; y < 150; ++y) green += At(x, y).g > 200 && At(x, y).r < 50;
  EXPECT_GT(green, 20);

  label->text = "Score 20";
  Draw();
  EXPECT_EQ(frontend.text().drawCount(), draws + 1);
}

// A scale set below the canvas (a pop-in, a breathing word) stretches the picture the text
// already has instead of setting the text again at every new size.
TEST_F(SceneDrawerTest, AScalingLabelKeepsItsPictureAndStretchesIt) {
  GameObject* pop = Box("Pop", canvas, {0, 0, 200, 200});
  auto* label = Box("Label", pop, {0, 100, 200, 50})->AddComponent<Text>();
  label->text = "Score 10";
  label->fontSize = 30;
  Draw();
  std::size_t draws = frontend.text().drawCount();
  int full = Inked({0, 0, 200, 200}, true);
  ASSERT_GT(full, 50);
  // Keeps the label's band, y 100 to 150, with five more rows on either side, for an exact
  // comparison once the scale is back at 1.
  std::vector<Rgba8> before;
  for (int x = 0; x < kSize; ++x)
    for (int y = 95; y < 155; ++y) before.push_back(At(x, y));

  // Ends on 0.5 again, since the two checks after the loop look at the half-size picture.
  for (float s : {0.5f, 0.8f, 1.2f, 0.5f}) {
    pop->rectTransform()->localScale = {s, s};
    Draw();
    EXPECT_EQ(frontend.text().drawCount(), draws) << "scale " << s;
  }
  // At half size the ink shrinks towards the pivot, the lower-left corner.
  EXPECT_EQ(Inked({100, 0, 100, 200}, true), 0);
  EXPECT_LT(Inked({0, 0, 100, 100}, true), full / 2);

  pop->rectTransform()->localScale = {1, 1};
  Draw();
  EXPECT_EQ(frontend.text().drawCount(), draws);
  std::vector<Rgba8> after;
  for (int x = 0; x < kSize; ++x)
    for (int y = 95; y < 155; ++y) after.push_back(At(x, y));
  EXPECT_TRUE(before == after);  // back at the canvas's scale it is the sharp picture again
}

TEST_F(SceneDrawerTest, LinksOfAStretchedRichTextAreFoundWhereTheyShow) {
  GameObject* pop = Box("Pop", canvas, {0, 0, 200, 200});
  pop->rectTransform()->localScale = {0.5f, 0.5f};  // towards its lower-left corner
  auto* label = Box("About", pop, {0, 100, 200, 50})->AddComponent<RichText>();
  label->text = "<link=\"terms\">Terms</link> and <b>more</b>";
  label->fontSize = 20;
  Draw();
  // The label's top-left corner is at (0, 150) in the group, (0, 75) on the screen.
  const TextLink* link = label->FindLink({5, 70});
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->id, "terms");
  EXPECT_EQ(label->FindLink({10, 140}), nullptr);  // where it would be unscaled
}

TEST_F(SceneDrawerTest, RichTextLinksAreFoundWhereTheyAreDrawnBeforeAnyFrame) {
  auto* label = Box("About", canvas, {0, 100, 200, 50})->AddComponent<RichText>();
  label->text = "<link=\"terms\">Terms</link> and <b>more</b>";
  label->fontSize = 20;
  // No frame has been drawn yet: the label lays itself out when asked.
  frontend.CheckScreen();
  const TextLink* link = label->FindLink({10, 140});
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->id, "terms");
  EXPECT_EQ(label->FindLink({190, 140}), nullptr);
  EXPECT_EQ(label->FindLink({10, 105}), nullptr);  // below the first line
  // Copied, because drawing may lay the label out again and replace the runs it is compared with.
  std::vector<Rect> laidOut = label->runs()[0].rects;

  Draw();
  ASSERT_EQ(label->runs()[0].rects.size(), 1u);
  EXPECT_EQ(label->runs()[0].rects, laidOut) << "drawing puts the link where layout did";
  Rect link0 = label->runs()[0].rects[0];
  // Run rectangles are relative to the label, so its bottom edge at y 100 is added to get screen
  // coordinates; its left edge is at 0.
  EXPECT_GT(Inked({link0.x, 100 + link0.y, link0.width, link0.height}, true), 20) << "ink under the link";
}

// A graphic the drawer has never heard of: a cross of two bars.
class Cross : public Graphic {
 public:
  void Draw(Painter& painter) const override {
    Rect r = rectTransform()->worldRect();
    // The group's alpha arrives through the painter and has to be mixed in by the graphic itself.
    // The mask needs nothing here: the clip applies to what the painter fills.
    Color c = WithAlpha(drawColor(), painter.alpha());
    painter.FillRect({r.x, r.y + r.height / 2 - 2, r.width, 4}, c);
    painter.FillRect({r.x + r.width / 2 - 2, r.y, 4, r.height}, c);
  }
};

TEST_F(SceneDrawerTest, ANewWidgetDrawsItselfUnderGroupsAndMasks) {
  auto* panel = Box("Panel", canvas, {0, 0, 100, 100});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  panel->AddComponent<RectMask2D>();
  Box("Cross", panel, {50, 50, 100, 100})->AddComponent<Cross>()->color = Color::Red();
  Draw();
  // The cross spans 50..150 with bars at 98..102, cut off at 100 by the panel. (60, 99) is on the
  // horizontal bar, (99, 62) on the vertical one and (60, 60) on neither; half of 255 is about
  // 128.
  EXPECT_THAT(At(60, 100 - 1), NearRgb(Rgba8{128, 0, 0}));  // half red over black, inside the mask
  EXPECT_THAT(At(99, 62), NearRgb(Rgba8{128, 0, 0}));
  EXPECT_THAT(At(120, 100), NearRgb(kClear)) << "clipped by the mask";
  EXPECT_THAT(At(60, 60), NearRgb(kClear));
}

}  // namespace
}  // namespace Velorin

namespace Velorin::Testing {
namespace {

class CaretTest : public RenderTest {};

TEST_F(CaretTest, AFocusedFieldShowsABlinkingCaretWhereTheTextGoes) {
  auto* fieldObject = Box("Field", canvas, {20, 80, 160, 40});
  auto* field = fieldObject->AddComponent<InputField>();
  auto* label = Box("Text", fieldObject, {0, 0, 160, 40})->AddComponent<Text>();
  label->fontSize = 20;
  label->alignment = TextAnchor::MiddleLeft;
  field->textComponent = Handle<Text>(label);
  // Begins one pixel left of the field's edge at x 20 and is four wide, so a caret drawn slightly
  // across the edge is still counted.
  const Rect caretColumn{19, 80, 4, 40};  // an empty field's caret sits at its left edge

  Draw();
  EXPECT_EQ(Inked(caretColumn, true), 0) << "no caret without the focus";

  field->ActivateInputField();
  Draw();
  EXPECT_GT(Inked(caretColumn, true), 10);
  EXPECT_EQ(Inked({0, 0, 200, 200}, true) - Inked(caretColumn, true), 0) << "nothing else is drawn";

  Seconds(0.5f);  // the second half of the blink
  Draw();
  EXPECT_EQ(Inked(caretColumn, true), 0);
}

}  // namespace
}  // namespace Velorin::Testing
