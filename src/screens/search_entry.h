#pragma once
// One result row of the search screen: the question it lists. Its button's click opens the
// preview and announces the row.
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/statics.h"

namespace Velorin {

struct QuizQuestion;

class SearchEntry : public Component {
 public:
  static inline StaticEvent<SearchEntry*> OnSearchResultClicked;

  const QuizQuestion* QuestionData = nullptr;

  // The row's click: shows the search screen's preview first, so that the preview is awake and
  // listening by the time the row is announced.
  void OnButtonSelected();
};

}  // namespace Velorin
