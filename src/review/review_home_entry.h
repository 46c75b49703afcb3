#pragma once
// The home screen's way into the review: a button that says how many structures are due today,
// shown only while any are, and that starts the review when tapped. It sits on the home screen's
// object, so it keeps counting while its button is hidden: each time home is shown, when the
// quiz data has loaded, when the language changes and when the day turns.
#include "platform/engine/component.h"

namespace Velorin {

class GameObject;
class Text;

class ReviewHomeEntry : public Component {
 public:
  GameObject* entry = nullptr;  // the button's object, hidden while nothing is due
  Text* label = nullptr;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Counts what is due today and shows or hides the entry.
  void Refresh();
  // Opens the quiz screen with the review of what is due today.
  void StartReview();
  int dueCount() const { return dueCount_; }

  void VisitReferences(ReferenceMap& map) override;

 private:
  void WriteLabel();
  int dueCount_ = 0;
  int countedDay_ = 0;
  bool counted_ = false;
};

}  // namespace Velorin
