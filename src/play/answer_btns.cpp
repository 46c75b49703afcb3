/*
 * UpdateAnswerBtn and Clear set IsAnswer, and a tap makes Answer read it to choose between the
 * right and the wrong call on the quiz screen.
 */
#include "play/answer_btns.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/screen_quiz.h"

namespace Velorin {

void AnswerBtns::Awake() {
  btn = GetComponent<Button>();
  img = GetComponent<Image>();
  if (!btn) return;
  btn->onClick.RemoveAllListeners();
  // The listener holds a handle instead of this, so a tap after the component is destroyed does
  // nothing.
  Handle<AnswerBtns> self(this);
  btn->onClick.AddListener([self] {
    if (self) self->Answer();
  });
}

void AnswerBtns::UpdateAnswerBtn(bool isAnswer, const std::string& text) {
  skipped = false;
  if (txt) txt->text = text;
  if (!txt || txt->text.empty()) Log::Error("TEXT NOT SET ON ANSWER BUTTON: ", gameObject());
  IsAnswer = isAnswer;
}

void AnswerBtns::Clear() {
  skipped = true;
  IsAnswer = false;
  if (txt) txt->text.clear();
  // UpdateAnswerBtn does not switch the object back on, so whoever fills the button again must do
  // it.
  gameObject()->SetActive(false);
}

void AnswerBtns::Answer() {
  Screen_Quiz* quiz = Screen_Quiz::Instance.get();
  if (!quiz) return;
  if (IsAnswer)
    quiz->CorrectAnswer(img);
  else
    quiz->WrongAnswer(img);
}

void AnswerBtns::VisitReferences(ReferenceMap& map) {
  map(btn);
  map(txt);
  map(img);
  map(mark);
}

}  // namespace Velorin
