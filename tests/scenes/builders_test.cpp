/*
 * Checks the interface builders: where their placements land, which objects and components they
 * create, and how toggles, lists and grids settle. Every test builds onto the fixture's single
 * root canvas and often finds the parts again by name. Placement and style are read straight after
 * building, while list and grid layout and the toggle's face are read only after a frame has run.
 * World rectangles have their origin at the bottom left, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"
#include "scenes/builders.h"
#include "scenes/grid_layout.h"
#include "screens/screen.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// A canvas at the 1080×1920 reference, so world rectangles read in reference units.
class BuildersTest : public Testing::TestWorld {
 protected:
  BuildersTest() {
    canvas = Build::RootCanvas("Canvas");
    // The expected numbers below depend on this size: the top bar of 160 starts at y = 1920 - 160
    // = 1760.
    canvas->GetComponent<CanvasScaler>()->Apply(1080, 1920);
  }
  GameObject* canvas;
};

struct PlaceCase {
  // Also names the group that is built and labels a failed check.
  const char* name;
  Place at;
  Rect expected;  // x, y (bottom-left), width, height
};

TEST_F(BuildersTest, PlacesSitWhereTheirNamesSay) {
  // Insets run left, top, right, bottom: {10, 20, 30, 40} leaves x 10, y 40, width 1080 - 10 - 30
  // = 1040 and height 1920 - 20 - 40 = 1860. Corner offsets point inwards, so the top-right box
  // has x = 1080 - 48 - 96 = 936. An offset from the centre points up: (1920 - 100) / 2 + 200 =
  // 1110.
  const std::vector<PlaceCase> cases = {
      {"fill", Fill(), {0, 0, 1080, 1920}},
      {"fill with margins", Fill(Uniform(48)), {48, 48, 984, 1824}},
      {"fill with uneven insets", Fill({10, 20, 30, 40}), {10, 40, 1040, 1860}},
      {"top bar", Top(160), {0, 1760, 1080, 160}},
      {"top band below a bar", Top(100, {48, 160, 48, 0}), {48, 1660, 984, 100}},
      {"bottom band", Bottom(144, {48, 0, 48, 48}), {48, 48, 984, 144}},
      {"leading panel", Left(810), {0, 0, 810, 1920}},
      {"trailing band", Right(200, {0, 100, 24, 0}), {856, 0, 200, 1820}},
      {"centred", Centre({900, 500}), {90, 710, 900, 500}},
      {"centred above the middle", Centre({100, 100}, {0, 200}), {490, 1110, 100, 100}},
      {"top-left corner", TopLeft({96, 96}, {48, 32}), {48, 1792, 96, 96}},
      {"top-right corner", TopRight({96, 96}, {48, 48}), {936, 1776, 96, 96}},
      {"bottom-left corner", BottomLeft({96, 96}, {48, 48}), {48, 48, 96, 96}},
      {"bottom-right corner", BottomRight({200, 100}, {48, 48}), {832, 48, 200, 100}},
      {"under the top, centred", TopCentre({600, 600}, 300), {240, 1020, 600, 600}},
  };
  for (const auto& c : cases) {
    Rect r = Build::Group(canvas, c.name, c.at)->rectTransform()->worldRect();
    // The tolerance absorbs float rounding in the anchor arithmetic.
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.name;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.name;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.name;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.name;
  }
}

TEST_F(BuildersTest, WidgetsAreNamedTypedAndTakeTheStyleTheyAreGiven) {
  // A style of the test's own, so the check is that the builder applies it, whatever the theme.
  const TextStyle big{50, Color::FromHex(0x123456), FontStyle::Bold};
  Text* label = Build::Label(canvas, "question", {.at = Top(200), .style = big, .text = "Which bone?"});
  EXPECT_EQ(label->gameObject()->name, "question");
  EXPECT_EQ(label->fontSize, big.size);
  EXPECT_EQ(label->color, big.color);
  EXPECT_EQ(label->fontStyle, FontStyle::Bold);
  EXPECT_EQ(label->text, "Which bone?");
  // Rich labels shrink to fit as plain ones do, from the style's size down to the minimum asked.
  for (Text* fitted :
       {static_cast<Text*>(Build::Label(canvas, "plain", {.style = big, .bestFit = true, .minSize = 20})),
        static_cast<Text*>(
            Build::RichLabel(canvas, "rich", {.style = big, .bestFit = true, .minSize = 20}))}) {
    // The style's 50 is the ceiling and minSize the floor, and fitting must be switched on for
    // either to matter.
    EXPECT_TRUE(fitted->resizeTextForBestFit) << fitted->gameObject()->name;
    EXPECT_EQ(fitted->resizeTextMaxSize, big.size);
    EXPECT_EQ(fitted->resizeTextMinSize, 20);
  }

  // In order: the face's picture and colour, the pressed colour, the label's text style and the
  // height.
  const ButtonStyle style{{"ui/button", Color::FromHex(0x2040C0)}, Color::FromHex(0x102060), big, 150};
  Button* start = Build::Button(canvas, "startQuizButton",
                                {.at = Bottom(style.height), .style = style, .label = "Start"});
  EXPECT_EQ(canvas->Find("startQuizButton"), start->gameObject());
  ASSERT_NE(Build::LabelOf(start), nullptr);
  EXPECT_EQ(Build::LabelOf(start)->text, "Start");
  EXPECT_TRUE(Build::LabelOf(start)->resizeTextForBestFit) << "labels shrink rather than clip";
  auto* face = start->GetComponent<Image>();
  EXPECT_EQ(face->color, style.face.color);
  EXPECT_EQ(face->type, Image::Type::Sliced) << "the rounded picture keeps its corners at any size";
  EXPECT_EQ(start->rectTransform()->worldRect().height, style.height);
  // Held, the face shows the style's pressed colour.
  Color pressed = face->color;
  // The button's pressedColor is a factor on the face colour, not the colour shown. Here each
  // channel is halved, red going from 0x20 to 0x10, so the product has to be compared with the
  // style and not the factor itself.
  pressed.r *= start->colors.pressedColor.r;
  pressed.g *= start->colors.pressedColor.g;
  pressed.b *= start->colors.pressedColor.b;
  EXPECT_NEAR(pressed.r, style.pressed.r, 1e-4f);
  EXPECT_NEAR(pressed.g, style.pressed.g, 1e-4f);
  EXPECT_NEAR(pressed.b, style.pressed.b, 1e-4f);
  // Without a label text LabelOf returns null, so code that handles icon buttons must check before
  // using it.
  EXPECT_EQ(Build::LabelOf(Build::Button(canvas, "OpenMenu", {.style = theme.secondaryButton})), nullptr);

  Toggle* timer = Build::Toggle(canvas, "timerToggle", {.at = Bottom(96), .label = "Timer", .isOn = true});
  EXPECT_TRUE(timer->isOn());
  // The toggle has to drive the tick itself; pointing graphic at another image would leave the
  // tick unchanged when the switch flips.
  EXPECT_EQ(timer->graphic.get(), timer->gameObject()->Find("Checkmark")->GetComponent<Image>());

  ScrollRect* list = Build::ScrollList(canvas, "difficultyList", {.at = Fill(Uniform(48))});
  ASSERT_TRUE(list->content);
  EXPECT_EQ(list->content->gameObject()->name, "Content");
  // Lists scroll vertically only.
  EXPECT_FALSE(list->horizontal);

  InputField* field = Build::InputField(canvas, "searchField", {.at = Top(112), .placeholder = "Search"});
  EXPECT_EQ(field->textComponent.get(), field->gameObject()->Find("Text")->GetComponent<Text>());
  // The field holds its placeholder under a more general type, so the cast relies on the builder
  // having put a Text there.
  EXPECT_EQ(static_cast<Text*>(field->placeholder.get())->text, "Search");

  Screen* search = Build::ScreenObject<Screen>(canvas, "Search");
  // One argument gives both the screen's own name and the name of its object.
  EXPECT_EQ(search->screenName, "Search");
  EXPECT_EQ(search->gameObject()->name, "Search");
  EXPECT_NE(search->canvasGroup, nullptr);
}

// A ticked switch that is off must not look on: its face is grey while off, accent while on,
// also when code sets it without telling anyone.
TEST_F(BuildersTest, ATickedToggleLooksOffWhileOff) {
  Toggle* clock = Build::Toggle(canvas, "clock", {.at = Bottom(96), .isOn = true, .checkIcon = "ui/check"});
  auto* face = clock->GetComponent<Image>();
  // The face takes its colour during a frame, so each change of state below needs one before it is
  // checked.
  Frames(1);
  EXPECT_EQ(face->color, theme.colors.accent);
  // No listener hears this change, so a face recoloured only from a change callback would stay in
  // the accent colour.
  clock->SetIsOnWithoutNotify(false);
  Frames(1);
  EXPECT_EQ(face->color, theme.colors.unselected);
  // The tick may be hidden in any of three ways: inactive object, disabled component or fully
  // transparent tint. The test does not tie the toggle to one of them.
  EXPECT_FALSE(clock->graphic->gameObject()->activeSelf() && clock->graphic->enabled &&
               clock->graphic->tintColor.a > 0)
      << "no tick while off";
  clock->SetIsOn(true);
  Frames(1);
  EXPECT_EQ(face->color, theme.colors.accent);
}

TEST_F(BuildersTest, ListRowsStackUnderEachOtherAndTheGridFillsRowByRow) {
  ScrollRect* list = Build::ScrollList(canvas, "results", {.at = Fill(), .spacing = 16});
  for (const char* name : {"a", "b"}) {
    auto* row = Build::Button(list->content->gameObject(), name, {.style = theme.listRow, .label = name});
    // The list takes each row's height from this element's preferredHeight, as the height check
    // below confirms.
    auto* size = row->gameObject()->AddComponent<LayoutElement>();
    size->preferredHeight = theme.listRowHeight;
  }
  // Starts with no height at all, so the height checked at the end can only come from the grid's
  // own layout.
  GridLayout* grid = Build::Grid(canvas, "categories", {.at = Top(0), .columns = 2, .cellSize = {460, 300}});
  for (const char* name : {"one", "two", "three"}) Build::Group(grid->gameObject(), name);
  Frames(1);  // layout

  Rect a = list->content->gameObject()->Find("a")->rectTransform()->worldRect();
  Rect b = list->content->gameObject()->Find("b")->rectTransform()->worldRect();
  EXPECT_NEAR(a.height, theme.listRowHeight, 0.01f);
  // y is the bottom edge, so the gap runs from the bottom of the first row to the top of the
  // second.
  EXPECT_NEAR(a.y - (b.y + b.height), 16, 0.01f) << "rows 16 apart";
  EXPECT_NEAR(a.y + a.height, 1920, 0.01f) << "the first row at the top";

  Rect one = grid->gameObject()->Find("one")->rectTransform()->worldRect();
  Rect two = grid->gameObject()->Find("two")->rectTransform()->worldRect();
  Rect three = grid->gameObject()->Find("three")->rectTransform()->worldRect();
  // Two cells placed evenly about the middle, x = 540, have centres that add up to 1080, whatever
  // the gap between them.
  EXPECT_NEAR(one.x + one.width / 2 + two.x + two.width / 2, 1080, 0.01f) << "a row is centred";
  EXPECT_EQ(one.y, two.y);
  // A lone cell in the last row stays in the first column instead of being centred.
  EXPECT_EQ(three.x, one.x);
  EXPECT_NEAR(one.y - (three.y + three.height), theme.spacing.medium, 0.01f);
  // Three cells in two columns make two rows with one gap between them.
  EXPECT_NEAR(grid->rectTransform()->worldRect().height, 2 * 300 + theme.spacing.medium, 0.01f)
      << "the grid is as high as its rows";
}

}  // namespace
}  // namespace Velorin
