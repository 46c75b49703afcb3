/*
 * Checks the input state that code polls once a frame. Events are queued first, and Frames then
 * folds them into touches, mouse buttons, keys and typed text. Presses, releases, cancels, key
 * presses and text are visible for one frame, while a held finger or button persists until it is
 * let go.
 */
#include <gtest/gtest.h>

#include "platform/engine/input.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

class InputTest : public Testing::UiTest {};

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
  EXPECT_EQ(Input::touchCount(), 0);
  Press({10, 10}, 3);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // The delta is measured from the last frame's position, so (10, 10) to (40, 15) gives (30, 5)
  // and the stop at (20, 15) is not seen separately.
  Move({20, 15}, 3);
  Move({40, 15}, 3);
  Frames(1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, (Vector2{40, 15}));
  EXPECT_EQ(t.deltaPosition, (Vector2{30, 5}));  // both moves of the frame

  Move({40, 15}, 3);  // no change: still stationary
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));

  Release({50, 15}, 3);
  Frames(1);
  // A lifted finger stays listed for one more frame, so that its Ended phase and final position
  // can be read.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 15}));
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAndATapWithinOneFrame) {
  Press({10, 10}, 1);
  Frames(1);
  Press({90, 90}, 2);
  // Once finger 1 is dropped, finger 2 moves from index 1 to index 0. An index is therefore good
  // for one frame only, and fingerId is what tells fingers apart.
  Pointer(InputType::PointerCancel, {10, 10}, 1);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch

  Release({90, 90}, 2);
  Press({5, 5}, 4);
  // A tap that begins and ends between two frames must not vanish: it is listed once, already as
  // Ended.
  Release({5, 5}, 4);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MouseButtonFollowsThePrimaryPointer) {
  Move({7, 8});  // hovering mouse: a position, no touch
  Frames(1);
  EXPECT_EQ(Input::mousePosition(), (Vector2{7, 8}));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));

  Press({10, 10});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 1);  // the held mouse counts as a touch
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Release({12, 10});
  Frames(1);
  // In the frame of the release, Up is already true and the held state already false.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{12, 10}));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, KeysAndTextLastOneFrame) {
  KeyPress(Key::Escape);
  Type("ab");
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
  EXPECT_EQ(Input::inputString(), "ab");
  // No new input is queued, so this frame must clear both the key and the text.
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace Velorin
