#pragma once
// One answer button of the quiz: its label, whether it holds the right answer, and the tap that
// tells the quiz screen which way the player answered.
#include <string>

#include "platform/engine/component.h"

namespace Velorin {

class Button;
class Image;
class Text;

class AnswerBtns : public Component {
 public:
  Button* btn = nullptr;
  Text* txt = nullptr;
  bool IsAnswer = false;
  Image* img = nullptr;
  // The check mark or cross shown beside the label after an answer, so right and wrong never
  // rest on colour alone; optional.
  Image* mark = nullptr;
  // The question has no answer for this button: it holds nothing and stays hidden.
  bool skipped = false;

  // Takes the button and the background of its own object and makes a tap call Answer.
  void Awake() override;

  void UpdateAnswerBtn(bool isAnswer, const std::string& text);
  // Empties the button for a question that has no answer for it.
  void Clear();
  void Answer();

  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
