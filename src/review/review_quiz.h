#pragma once
// The review of what is due today: a quiz of at most kReviewQuestionCount due structures, most
// overdue first, one question each (drawn at random among the structure's pictures) with its wrong
// answers drawn as for any quiz. The quiz screen plays it when opened with a ReviewQuiz, and
// hands what the answers did to the review screen as ReviewOutcomes.
#include <vector>

#include "content/game_quiz_data.h"
#include "review/review_schedule.h"

namespace Velorin {

inline constexpr std::size_t kReviewQuestionCount = 20;

struct ReviewQuiz {
  std::vector<GameQuizData> questions;
  int day = 0;  // the day it was drawn for
};

struct ReviewOutcomes {
  std::vector<ReviewOutcome> items;  // in the order answered
  int total = 0;                     // the number of questions asked
};

ReviewQuiz BuildReviewQuiz(int today, std::size_t limit = kReviewQuestionCount);

}  // namespace Velorin
