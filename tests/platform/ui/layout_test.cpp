/*
 * Builds small trees of rectangles under the fixture's canvas, runs layout and compares the
 * results with sizes and positions worked out by hand. Groups place their children from the
 * preferred and flexible sizes these ask for, while fitters resize the rectangle they sit on. In
 * most tests Frames(1) is what runs the layout, so checks on placed rectangles come after it.
 * World y grows upwards and a Rect's y is its bottom edge, so rows further down a list have
 * smaller values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/ratio_fitter.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/vertical_layout_group.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

class LayoutTest : public Testing::UiTest {
 protected:
  // A child that asks for a preferred height.
  static GameObject* Row(const std::string& name, GameObject* parent, float preferredHeight) {
    // No width is set here, so the group is free to decide how wide the row becomes.
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<LayoutElement>()->preferredHeight = preferredHeight;
    return go;
  }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
  auto* list = Box("List", canvas, {100, 100, 400, 600});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 20, 30, 40};  // left, right, top, bottom
  group->spacing = 5;
  // Keeps the rows at their preferred heights: the stack needs 230 of the list's 600, and the
  // other 370 must stay empty below it.
  group->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (float h : {50.0f, 80.0f, 20.0f}) rows.push_back(Row("Row", list, h)->rectTransform());
  Frames(1);
  // The list's top is at y = 700; the rows go down from 700 - 30, 5 apart, 370 wide.
  EXPECT_EQ(rows[0]->worldRect(), (Rect{110, 620, 370, 50}));
  // Each bottom edge follows from the one above: 620 - 5 - 80 = 535, then 535 - 5 - 20 = 510.
  EXPECT_EQ(rows[1]->worldRect(), (Rect{110, 535, 370, 80}));
  EXPECT_EQ(rows[2]->worldRect(), (Rect{110, 510, 370, 20}));
  EXPECT_FLOAT_EQ(group->PreferredSize(Axis::Vertical), 30 + 50 + 5 + 80 + 5 + 20 + 40);

  // A hidden row and one that ignores layout take no room.
  rows[1]->gameObject()->SetActive(false);
  auto* badge = Row("Badge", list, 999);
  badge->GetComponent<LayoutElement>()->ignoreLayout = true;
  badge->rectTransform()->anchoredPosition = {7, 7};
  Frames(1);
  // The last row closes up under the first with a single gap, 620 - 5 - 20 = 595. The badge's 999
  // counts for nothing, and the group leaves its position alone.
  EXPECT_EQ(rows[2]->worldRect(), (Rect{110, 595, 370, 20}));
  EXPECT_EQ(badge->rectTransform()->anchoredPosition, (Vector2{7, 7}));
}

TEST_F(LayoutTest, AlignmentPlacesTheStackWhenNothingIsFlexible) {
  auto* list = Box("List", canvas, {0, 0, 400, 400});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // Expansion is off on both axes so that the row stays 50 × 100 and leaves free room for the
  // alignment to work with. Lower right then puts its left edge at 400 - 50 = 350 and its bottom
  // at 0.
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = false;
  group->childAlignment = TextAnchor::LowerRight;
  auto* row = Row("Row", list, 100);
  row->GetComponent<LayoutElement>()->preferredWidth = 50;
  Frames(1);
  EXPECT_EQ(row->rectTransform()->worldRect(), (Rect{350, 0, 50, 100}));
}

TEST_F(LayoutTest, HorizontalGroupSharesFreeRoomByFlexibleSize) {
  auto* bar = Box("Bar", canvas, {0, 0, 400, 100});
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childForceExpandWidth = false;
  auto* a = GameObject::Create("A", bar)->AddComponent<LayoutElement>();
  a->preferredWidth = 100;
  auto* b = GameObject::Create("B", bar)->AddComponent<LayoutElement>();
  b->preferredWidth = 50;
  b->flexibleWidth = 1;
  auto* c = GameObject::Create("C", bar)->AddComponent<LayoutElement>();
  c->preferredWidth = 50;
  c->flexibleWidth = 3;
  Frames(1);
  // 400 - 200 preferred - 20 spacing = 180 free, shared 1 : 3.
  EXPECT_EQ(a->rectTransform()->worldRect(), (Rect{0, 0, 100, 100}));
  // The free 180 splits into 45 and 135, added to the preferred 50: widths of 95 and 185. A has no
  // flexible width and keeps its 100. The starts are 100 + 10 = 110 and 110 + 95 + 10 = 215, and C
  // ends exactly at 400.
  EXPECT_EQ(b->rectTransform()->worldRect(), (Rect{110, 0, 95, 100}));
  EXPECT_EQ(c->rectTransform()->worldRect(), (Rect{215, 0, 185, 100}));
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListDownToItsRows) {
  auto* view = Box("View", canvas, {0, 0, 400, 1000});
  auto* list = GameObject::Create("Content", view);
  auto* rt = list->rectTransform();
  // Anchors the list to the view's top edge across its full width, with the pivot on that edge
  // too, so that a change of height moves only the bottom. With another pivot the fitter's resize
  // would shift the top as well.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  group->childForceExpandHeight = false;
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) Row("Row", list, 100);
  Frames(1);
  // Four rows of 100 and three gaps of 10 make 430, so the last row's bottom edge lies at 1000 -
  // 430 = 570.
  EXPECT_EQ(rt->worldRect(), (Rect{0, 1000 - 430, 400, 430}));
  EXPECT_EQ(list->GetChild(3)->rectTransform()->worldRect(), (Rect{0, 570, 400, 100}));
}

TEST_F(LayoutTest, WrappedTextAsksForItsHeightAtTheWidthItIsGiven) {
  auto* list = Box("List", canvas, {0, 0, 100, 1000});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  auto* label = GameObject::Create("Label", list)->AddComponent<Text>();
  label->fontSize = 20;
  label->text = "one two three four";  // 18 glyphs of about 10 px: two lines at 100 px
  Frames(1);
  // The width has to be settled first, because the height of wrapped text depends on it. The
  // height is only compared with that of an unwrapped measurement, so the test does not rely on
  // exact glyph sizes.
  EXPECT_EQ(label->rectTransform()->size().x, 100);
  EXPECT_GT(label->rectTransform()->size().y, label->Measure(20, 0).y);
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
  // The ratio is width over height. With 2, a width of 300 gives a height of 150, and a height of
  // 60 gives a width of 120. Against the 200 × 100 parent, a ratio of 4 fits inside as 200 × 50,
  // while covering the parent takes 400 × 100.
  struct Case {
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 size;
  };
  using M = AspectRatioFitter::AspectMode;
  // The parent is 200 × 100; the child starts 300 × 60.
  const Case cases[] = {
      {M::None, 2, {300, 60}},
      {M::WidthControlsHeight, 2, {300, 150}},
      {M::HeightControlsWidth, 2, {120, 60}},
      {M::FitInParent, 1, {100, 100}},
      {M::FitInParent, 4, {200, 50}},
      {M::EnvelopeParent, 1, {200, 200}},
      {M::EnvelopeParent, 4, {400, 100}},
      {M::HeightControlsWidth, 0, {0.06f, 60}},  // a ratio of 0 is kept at 0.001
  };
  auto* parent = Box("Frame", canvas, {0, 0, 200, 100});
  for (const auto& c : cases) {
    auto* go = Box("Picture", parent, {0, 0, 300, 60});
    go->rectTransform()->pivot = {0.5f, 0.5f};
    auto* fitter = go->AddComponent<AspectRatioFitter>();
    fitter->aspectMode = c.mode;
    fitter->aspectRatio = c.ratio;
    Frames(1);
    Vector2 size = go->rectTransform()->size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << static_cast<int>(c.mode) << " " << c.ratio;
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << static_cast<int>(c.mode) << " " << c.ratio;
    // The two modes that size the picture from its parent also centre it there; the others are not
    // checked for position.
    if (c.mode == M::FitInParent || c.mode == M::EnvelopeParent) {
      EXPECT_EQ(go->rectTransform()->worldRect().center(), (Vector2{100, 50}));
    }
    // The fitter has changed the size, so each case gets a new picture that starts at 300 × 60
    // again.
    GameObject::Destroy(go);
    Frames(1);
  }
}

TEST_F(LayoutTest, ImagePreferredSizeIsTheSpritesNativeSize) {
  auto texture = std::make_shared<Texture>(64, 32, "pic");
  auto* image = ImageBox("Picture", canvas, {0, 0, 10, 10})->GetComponent<Image>();
  // Without a sprite the image has no native size to ask for.
  EXPECT_FLOAT_EQ(image->PreferredSize(Axis::Horizontal), 0);
  image->sprite = Sprite::Create(texture, {0, 0, 64, 32});
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(image->rectTransform(), Axis::Horizontal), 64);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(image->rectTransform(), Axis::Vertical), 32);
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->size(), (Vector2{64, 32}));
  // A layout element outranks the image.
  image->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 10;
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(image->rectTransform(), Axis::Horizontal), 10);
}

}  // namespace
}  // namespace Velorin
