#pragma once
// The results of a review: how many were right, then one row per answered structure with a
// check mark (it moved to a longer interval) or a cross (back to one day), its name in the
// current language and in how many days it comes back. No score, no best score, nothing sent:
// Next, like the back key, goes home.
#include "platform/ui/sprite.h"
#include "review/review_quiz.h"
#include "screens/screen.h"

namespace Velorin {

class Button;
class GameObject;
class RectTransform;
class Text;

class Screen_Review : public Screen {
 public:
  static inline StaticInstance<Screen_Review> Instance;

  Text* title = nullptr;
  Text* summary = nullptr;
  RectTransform* Content = nullptr;
  // The template of one row, with the children "Mark" (Image), "Name" and "When" (Text).
  GameObject* entryTemplate = nullptr;
  Button* nextButton = nullptr;
  Text* nextLabel = nullptr;
  SpritePtr checkMark;
  SpritePtr crossMark;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Open(const ScreenArgs& args = {}) override;
  void Show(const ReviewOutcomes& outcomes);
  // Rewrites every text of the results in the current language.
  void Localize();
  void GoHome();
  const ReviewOutcomes& outcomes() const { return outcomes_; }

  void VisitReferences(ReferenceMap& map) override;

 private:
  ReviewOutcomes outcomes_;
};

}  // namespace Velorin
