/*
 * Sets a slider by code and by pointer, and checks its value, the rectangles of its fill and
 * handle, and the calls to its listener. The track runs from x 100 to 300, so a normalized value v
 * puts the fill's right edge and the handle's centre at 100 + 200v. Values set by code show at
 * once, while pointer input needs a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/slider.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

class SliderTest : public Testing::UiTest {
 protected:
  // A 200 px track at (100, 100) with a fill area and a handle area over its whole length.
  SliderTest() {
    auto* go = ImageBox("Score", canvas, {100, 100, 200, 20});
    auto* fillArea = Box("Fill Area", go, {0, 0, 200, 20});
    auto* fill = GameObject::Create("Fill", fillArea)->rectTransform();
    fill->Stretch();
    auto* handleArea = Box("Handle Slide Area", go, {0, 0, 200, 20});
    auto* handle = GameObject::Create("Handle", handleArea)->rectTransform();
    handle->sizeDelta = {10, 20};
    slider = go->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }

  Slider* slider;
  std::vector<float> values;
};

TEST_F(SliderTest, ValueIsClampedAndMovesTheFillAndHandle) {
  slider->SetValue(0.25f);
  EXPECT_EQ(slider->fillRect->worldRect(), (Rect{100, 100, 50, 20}));
  EXPECT_EQ(slider->handleRect->worldRect().center().x, 150);
  slider->SetValue(3);
  // The value is clamped before it is compared and reported, so the listener gets 1, not 3, and
  // setting 1 next counts as no change.
  EXPECT_EQ(slider->value(), 1);
  slider->SetValue(1);  // unchanged: no call
  EXPECT_EQ(values, (std::vector<float>{0.25f, 1}));
  slider->SetValueWithoutNotify(0);
  EXPECT_EQ(values.size(), 2u);
  // The fill follows a silent change too; only the call is left out.
  EXPECT_EQ(slider->fillRect->worldRect().width, 0);
}

TEST_F(SliderTest, RangeAndWholeNumbers) {
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->wholeNumbers = true;
  slider->SetValue(12.6f);
  EXPECT_EQ(slider->value(), 13);
  // 12.6 rounds to 13, which is 3 of the 10 units from 10 to 20.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
  slider->maxValue = 12;  // a narrowed range clamps the value it reports
  EXPECT_EQ(slider->value(), 12);
}

TEST_F(SliderTest, PressAndDragSetTheValueUnderThePointer) {
  Press({250, 110});
  Frames(1);
  // (250 - 100) / 200 = 0.75: the press itself sets the value, without a drag. At 130 the same sum
  // gives 0.15.
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  Move({130, 110});
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.15f);
  Release({130, 110});
  // Turned off before the next frame, so the press at 290, worth 0.95 on an active slider, must
  // leave the value alone.
  slider->interactable = false;
  Press({290, 110});
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.15f);
}

}  // namespace
}  // namespace Velorin
