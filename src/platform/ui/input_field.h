#pragma once
// A one-line (or multi-line) text field. A tap on it gives it the focus; a press anywhere else
// takes the focus away and ends the edit. While it has the focus, typed text goes in at the caret
// and Backspace, Delete, Left, Right, Home and End edit and move the caret by whole characters
// (UTF-8 code points); Enter ends the edit of a one-line field. The caret is a byte offset into
// the text that always sits on a character boundary.
//
// onValueChanged hears every change of the text, typed or set by SetText; onEndEdit hears the
// text when the focus goes. While focused, the field draws a blinking caret over its label.
#include <string>

#include "platform/ui/component_kinds.h"
#include "platform/ui/painter.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace Velorin {

class InputField : public Selectable,
                   public PointerClickHandler,
                   public TextInputHandler,
                   public ChildOverlay {
 public:
  InputField() { AddKinds(ComponentKind::kChildOverlay); }
  // Seconds the caret shows, then hides.
  static constexpr float kCaretBlink = 0.5f;

  enum class LineType { SingleLine, MultiLine };

  // The label that shows the text, and the graphic shown while the text is empty.
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  // The most characters the text may hold; 0: no limit.
  int characterLimit = 0;
  LineType lineType = LineType::SingleLine;

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit (and to one line for a one-line field); the caret stays where it
  // was as far as the new text allows.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

  bool isFocused() const { return focused_; }
  // Gives the field the focus, with the caret at the end, and makes it the event system's
  // selection, so that a press elsewhere ends the edit.
  void ActivateInputField();
  // Ends the edit: the focus goes and onEndEdit hears the text. Nothing when not focused.
  void DeactivateInputField();

  std::size_t caretPosition() const { return caret_; }
  // Clamped to the text and moved back to the start of the character it falls in.
  void SetCaretPosition(std::size_t bytes);

  void OnEnable() override;
  void OnDisable() override;
  void VisitReferences(ReferenceMap& map) override;

  void OnPointerClick(const PointerEventData& data) override;
  void OnDeselect() override;
  bool wantsTextInput() const override { return focused_; }
  void OnTextInput(const std::string& typed) override;
  void OnKey(Key key) override;
  // The caret, over the label.
  void DrawOverChildren(Painter& painter) const override;

 private:
  void Set(std::string text, bool notify);
  void Changed(bool notify);
  void UpdateLabel();
  std::string Clean(std::string_view s, std::size_t roomInCodePoints) const;

  std::string text_;
  std::size_t caret_ = 0;
  bool focused_ = false;
};

}  // namespace Velorin
