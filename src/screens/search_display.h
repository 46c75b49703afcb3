#pragma once
// The preview of a search result: the question's picture with its pin and the structure's
// name. Prev and Next (the arrows, the Left and Right keys, or a horizontal swipe of more than
// 100 pixels) step through the rows of the page on show. Every other structure pinned on the
// same picture shows a small marker; tapping one names it in place of the chosen structure.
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
  Handle<SearchEntry> CurrentEntry;
  SwipeDirection swipeDir = SwipeDirection::None;
  Vector2 startPosition;
  // The template of one explore marker: a button, copied onto the picture for each structure.
  GameObject* markerTemplate = nullptr;

  void Awake() override;
  void Update() override;
  void VisitReferences(ReferenceMap& map) override;

  void InitiateImagePreview(SearchEntry* searchEntry);
  // Opens the search screen's preview on one question, whether or not a row lists it (the
  // results panel's review list does this for a missed structure). Next then starts at the
  // first row of the page.
  void ShowQuestion(const QuizQuestion& question);
  void Next();
  void Prev();

  // The question on show, and the markers on its picture (for tests and scripts).
  const QuizQuestion* shownQuestion() const { return shown_; }
  std::size_t markerCount() const;

 private:
  void Show(const QuizQuestion& question);
  void ShowMarkers(const QuizQuestion& question);
  void ClearMarkers();
  void DetectSwipe();

  const QuizQuestion* shown_ = nullptr;
  std::vector<Handle<GameObject>> markers_;
};

}  // namespace Velorin
