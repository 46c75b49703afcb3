/*
 * Drives one text field through queued pointer, text and key input and checks its text, byte
 * caret, label, placeholder and two notifications. The fixture builds the field and records what
 * its change and end-of-edit events report in `values` and `ended`. Queued input takes effect only
 * when a frame runs, so the tests step a frame between queuing and looking, while direct calls
 * such as SetText act at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

class InputFieldTest : public Testing::UiTest {
 protected:
  InputFieldTest() {
    auto* go = ImageBox("Search", canvas, {0, 0, 400, 100});
    label = Box("Text", go, {0, 0, 400, 100})->AddComponent<Text>();
    // The label and the placeholder cover the same rectangle as the field's image. With their
    // raycast flag off, a tap there reaches the image on the field's own object.
    label->raycastTarget = false;
    hint = Box("Placeholder", go, {0, 0, 400, 100})->AddComponent<Text>();
    hint->raycastTarget = false;
    field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    // Gives a press outside the field something to land on: it spans 500 to 600 both ways, clear
    // of the field.
    ImageBox("Elsewhere", canvas, {500, 500, 100, 100});
    Frames(1);
  }
  // The world's tear-down ends the edit after these members are gone: stop listening first.
  ~InputFieldTest() override {
    field->onValueChanged.RemoveAllListeners();
    field->onEndEdit.RemoveAllListeners();
  }

  static constexpr Vector2 kOnField{100, 50};

  InputField* field;
  Text* label;
  Text* hint;
  std::vector<std::string> values;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TapFocusesAndTypedTextGoesInAtTheCaret) {
  Type("ignored");  // not focused yet
  Frames(1);
  EXPECT_EQ(field->text(), "");
  Tap(kOnField);
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(events->wantsTextInput());
  Type("héart");
  Frames(1);
  EXPECT_EQ(field->text(), "héart");
  EXPECT_EQ(label->text, "héart");
  EXPECT_FALSE(hint->enabled);
  EXPECT_EQ(field->caretPosition(), 6u);  // bytes: é takes two
  EXPECT_EQ(values, (std::vector<std::string>{"héart"}));
}

TEST_F(InputFieldTest, TypedArabicIsShownJoinedAsTheRendererDrawsIt) {
  Tap(kOnField);
  Type("كبد");
  Frames(1);
  EXPECT_EQ(field->text(), "كبد") << "the field keeps what was typed";
  // The label shows the display form the game's own Arabic is stored in: joined letters, read
  // from the right (before, the letters were shown one by one and in the wrong order).
  EXPECT_EQ(label->text, "ﺪﺒﻛ");
  EXPECT_EQ(values, (std::vector<std::string>{"كبد"}));
}

TEST_F(InputFieldTest, EditingKeysMoveAndDeleteWholeCharacters) {
  field->SetText("aé😀b");  // 1 + 2 + 4 + 1 bytes
  // Activation leaves the caret at the end, byte 8, which the first step relies on: Left crosses
  // the one-byte b and stops at 7.
  field->ActivateInputField();
  struct Step {
    Key key;
    const char* text;
    std::size_t caret;
  };
  // From 7, Backspace removes the four-byte emoji (caret 3), then the two-byte é (caret 1).
  // Backspace at the start, and Right or Delete at the end, change nothing.
  const Step steps[] = {
      {Key::Left, "aé😀b", 7},    {Key::Backspace, "aéb", 3}, {Key::Backspace, "ab", 1}, {Key::Home, "ab", 0},
      {Key::Backspace, "ab", 0}, {Key::Delete, "b", 0},      {Key::Right, "b", 1},      {Key::Right, "b", 1},
      {Key::Delete, "b", 1},     {Key::End, "b", 1},
  };
  for (const auto& s : steps) {
    KeyPress(s.key);
    Frames(1);
    EXPECT_EQ(field->text(), s.text) << static_cast<int>(s.key);
    EXPECT_EQ(field->caretPosition(), s.caret) << static_cast<int>(s.key);
  }
  field->SetCaretPosition(0);
  Type("€");
  Frames(1);
  EXPECT_EQ(field->text(), "€b");
  field->SetCaretPosition(2);  // inside the euro sign: back to its start
  EXPECT_EQ(field->caretPosition(), 0u);
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersAndOneLineDropsBreaks) {
  field->characterLimit = 4;
  field->ActivateInputField();
  // The dropped break uses up no place: a, b, c and é fill the limit of four, although they take
  // five bytes.
  Type("ab\ncé");
  Frames(1);
  EXPECT_EQ(field->text(), "abcé");
  Type("x");
  Frames(1);
  EXPECT_EQ(field->text(), "abcé");
  // The limit cuts text set by code as well, here from six characters to four.
  field->SetText("123456");
  EXPECT_EQ(field->text(), "1234");
}

TEST_F(InputFieldTest, PressElsewhereOrEnterEndsTheEdit) {
  Tap(kOnField);
  Type("knee");
  // The press alone ends the edit, before any release. Text queued ahead of it in the same frame
  // still goes in, so "knee" is what gets reported.
  Press({550, 550});
  Frames(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"knee"}));
  Release({550, 550});
  Type("more");
  Frames(1);
  EXPECT_EQ(field->text(), "knee");

  Tap(kOnField);
  KeyPress(Key::Enter);
  Frames(1);
  EXPECT_FALSE(field->isFocused());
  // An edit that changed nothing is reported too.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyOnChangeAndShowsThePlaceholderWhenEmpty) {
  field->SetText("x");
  field->SetText("x");
  field->SetTextWithoutNotify("y");
  // The field holds "y" by now, set silently, so clearing it is a change and is reported.
  field->SetText("");
  EXPECT_EQ(values, (std::vector<std::string>{"x", ""}));
  EXPECT_TRUE(hint->enabled);
}

}  // namespace
}  // namespace Velorin
