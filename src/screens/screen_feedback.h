#pragma once
// The feedback screen: its title and six rich-text blocks, rewritten whenever the language
// changes.
#include "screens/screen.h"

namespace Velorin {

class RichText;
class Text;

class Screen_Feedback : public Screen {
 public:
  Text* feedbackTitle = nullptr;
  RichText* feedbackBody1 = nullptr;
  RichText* feedbackPositive = nullptr;
  RichText* feedbackBody2 = nullptr;
  RichText* feedbackNegative = nullptr;
  RichText* feedbackBody3 = nullptr;
  RichText* version = nullptr;

  void Start() override;
  void Localize();

  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
