#pragma once
// The search screen over every question outside the medicine categories.
#include <vector>

#include "platform/engine/statics.h"
#include "screens/screen.h"

namespace Velorin {

struct QuizQuestion;

class Screen_Search : public Screen {
 public:
  static inline StaticInstance<Screen_Search> Instance;

  // The corpus, sorted by the label in the language current when it was built.
  std::vector<const QuizQuestion*> searchData;

  void Awake() override { Instance = this; }
  // Builds the corpus once, right after the quiz data has loaded.
  void BuildSearchResults();
};

}  // namespace Velorin
