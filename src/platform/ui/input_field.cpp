#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/text/text_util.h"
#include "platform/text/utf8.h"
#include "platform/ui/event_system.h"

namespace Velorin {

std::string InputField::Clean(std::string_view s, std::size_t room) const {
  std::string out;
  std::size_t taken = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t next = Utf8::Next(s, i);
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool lineBreak = c == '\n' || c == '\r';
    bool control = c < 0x20 && !lineBreak && c != '\t';
    if (!control && !(lineBreak && lineType == LineType::SingleLine)) {
      if (characterLimit > 0 && taken >= room) break;
      out.append(s.substr(i, next - i));
      ++taken;
    }
    i = next;
  }
  return out;
}

void InputField::Set(std::string text, bool notify) {
  std::string cleaned = Clean(text, characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0);
  if (cleaned == text_) return;
  text_ = std::move(cleaned);
  caret_ = Utf8::StartOf(text_, caret_);
  Changed(notify);
}

void InputField::Changed(bool notify) {
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  // The label draws texts in display form, as the game's own right-to-left texts are stored:
  // typed Arabic is shown joined and read from the right, the field keeps what was typed.
  if (textComponent) textComponent->text = TextUtil::ToVisualOrder(text_);
  if (placeholder) placeholder->enabled = text_.empty();
}

void InputField::SetCaretPosition(std::size_t bytes) { caret_ = Utf8::StartOf(text_, bytes); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  caret_ = text_.size();
  focused_ = true;
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
    es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  focused_ = false;
  caret_ = Utf8::StartOf(text_, caret_);
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::VisitReferences(ReferenceMap& map) {
  Selectable::VisitReferences(map);
  map(textComponent);
  map(placeholder);
  onValueChanged.VisitReferences(map);
  onEndEdit.VisitReferences(map);
}

void InputField::OnPointerClick(const PointerEventData& data) {
  // FIXME: a tap on a focused field keeps the caret where it is; putting it under the finger
  // needs the glyph positions of the renderer's layout.
  if (data.button != 0 || focused_) return;
  ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnTextInput(const std::string& typed) {
  if (!focused_) return;
  std::size_t used = Utf8::CodePointCount(text_);
  std::size_t limit = static_cast<std::size_t>(std::max(characterLimit, 0));
  std::string insert = Clean(typed, limit > used ? limit - used : 0);
  if (insert.empty()) return;
  text_.insert(caret_, insert);
  caret_ += insert.size();
  Changed(true);
}

void InputField::OnKey(Key key) {
  if (!focused_) return;
  switch (key) {
    case Key::Backspace:
      if (caret_ > 0) {
        std::size_t from = Utf8::Previous(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        Changed(true);
      }
      break;
    case Key::Delete:
      if (caret_ < text_.size()) {
        text_.erase(caret_, Utf8::Next(text_, caret_) - caret_);
        Changed(true);
      }
      break;
    case Key::Left:
      caret_ = Utf8::Previous(text_, caret_);
      break;
    case Key::Right:
      caret_ = Utf8::Next(text_, caret_);
      break;
    case Key::Home:
      caret_ = 0;
      break;
    case Key::End:
      caret_ = text_.size();
      break;
    case Key::Enter:
      if (lineType == LineType::SingleLine)
        DeactivateInputField();
      else
        OnTextInput("\n");
      break;
    default:  // the other keys do not edit text
      break;
  }
}

// A blinking bar after the character the caret follows, on the text's line.
// FIXME: fields of several lines put the caret on the first line.
void InputField::DrawOverChildren(Painter& painter) const {
  if (!focused_) return;
  const Text* label = textComponent.get();
  if (!label || !label->isActiveAndEnabled() || !label->rectTransform()) return;
  if (std::fmod(Time::unscaledTime(), 2 * kCaretBlink) >= kCaretBlink) return;
  const RectTransform* rt = label->rectTransform();
  Rect world = rt->worldRect();
  float px = std::abs(rt->lossyScale().y);
  if (px <= 0) return;

  TextLayouter& layout = painter.text();
  TextRequest r;
  r.font = label->ResolvedFont(layout);
  r.fontSize = static_cast<float>(label->ResolvedFontSize()) * px;
  r.wrap = false;
  r.spans.resize(1);
  auto widthOf = [&](std::string_view text) {
    r.spans[0].text = std::string(text);
    return layout.Measure(r).x;
  };
  const std::string& shown = label->text;
  float whole = widthOf(shown);
  // In a text shown read from the right, what follows the caret is drawn to its left.
  float before = shown == text_ ? widthOf(std::string_view(text_).substr(0, caret_))
                                : widthOf(TextUtil::ToVisualOrder(std::string_view(text_).substr(caret_)));
  r.spans[0].text = "Ag";
  float lineHeight = layout.Measure(r).y;
  if (lineHeight <= 0) lineHeight = r.fontSize * 1.2f;

  float x = world.x + (world.width - whole) * HorizontalAlignment(label->alignment) + before;
  float top = world.yMax() - (world.height - lineHeight) * VerticalAlignmentFromTop(label->alignment);
  painter.FillRect({std::round(x), top - lineHeight, std::max(1.0f, std::round(2 * px)), lineHeight},
                   WithAlpha(label->drawColor(), painter.alpha()));
}

}  // namespace Velorin
