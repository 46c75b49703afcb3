#pragma once
// The preview of a search result: the question's picture with its pin and the structure's
// name. Prev and Next (the arrows, the Left and Right keys, or a horizontal swipe of more than
// 100 pixels) step through the rows of the page on show, or through the list the preview was
// opened from (the results' review list). A text question shows its text in place of a picture.
// Every other structure pinned on the same picture shows a small marker; tapping one moves the
// pin there, names that structure and shows its marker as chosen (a ring, its child "Chosen").
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/statics.h"
#include "platform/ui/sprite.h"

namespace Velorin {

class GameObject;
class Image;
class RichText;
class SearchEntry;
class Text;
struct QuizQuestion;

class SearchDisplay : public Component {
 public:
  enum class SwipeDirection { None = 0, Left = 1, Right = 2 };
  // Screen pixels a touch must travel, start to end, to count as a swipe.
  static constexpr float kSwipeDistance = 100;
  // Pins closer than this share of the picture stand at the same place.
  static constexpr float kSamePlace = 0.01f;

  static inline StaticInstance<SearchDisplay> Instance;

  Image* Display = nullptr;
  Image* pin = nullptr;
  SpritePtr ImageSprite;
  RichText* displayTxt = nullptr;
  // The text of a text question, shown in place of the picture; optional.
  Text* questionText = nullptr;
  Handle<SearchEntry> CurrentEntry;
  SwipeDirection swipeDir = SwipeDirection::None;
  Vector2 startPosition;
  // The template of one explore marker: a button, copied onto the picture for each structure.
  GameObject* markerTemplate = nullptr;

  void Awake() override;
  void Update() override;
  void VisitReferences(ReferenceMap& map) override;

  void InitiateImagePreview(SearchEntry* searchEntry);
  // Opens the search screen's preview on one question, whether or not a row lists it. Next then
  // starts at the first row of the page.
  void ShowQuestion(const QuizQuestion& question);
  // Opens the preview on questions[index] of a list of its own (the results panel's review list
  // does this for the missed questions): Next and Prev then step within that list, Next wrapping
  // round to its first question and Prev stopping there, as on a page of results.
  void ShowQuestions(std::vector<const QuizQuestion*> questions, std::size_t index);
  void Next();
  void Prev();

  // The question on show, and the markers on its picture (for tests and scripts).
  const QuizQuestion* shownQuestion() const { return shown_; }
  std::size_t markerCount() const;

 private:
  void Show(const QuizQuestion& question);
  void ShowMarkers(const QuizQuestion& question);
  GameObject* AddMarker(const QuizQuestion& structure);
  // The pin moves to the structure of a marker, which shows as chosen; the others do not.
  void Choose(GameObject* marker, const QuizQuestion& structure);
  void ClearMarkers();
  void DetectSwipe();

  const QuizQuestion* shown_ = nullptr;
  // The list the preview steps through when it was opened on one; empty: the page of results.
  std::vector<const QuizQuestion*> list_;
  std::size_t listIndex_ = 0;
  // The marker of the question itself, shown once the pin has moved to another structure.
  Handle<GameObject> ownMarker_;
  std::vector<Handle<GameObject>> markers_;
};

}  // namespace Velorin
