/*
 * Turns the schedule's due list, already sorted, into questions by drawing one picture per
 * structure. The limit therefore cuts off the least overdue structures, and they stay due because
 * building a quiz writes nothing to the schedule.
 */
#include "review/review_quiz.h"

#include "content/game_manager.h"
#include "content/quiz_data.h"
#include "platform/engine/random.h"

namespace Velorin {

ReviewQuiz BuildReviewQuiz(int today, std::size_t limit) {
  ReviewQuiz quiz;
  quiz.day = today;
  if (!GameManager::Instance) return quiz;
  for (const DueStructure& due : ReviewSchedule::Due(today)) {
    // Counts questions built, so a structure skipped for lack of pictures uses up no place.
    if (quiz.questions.size() >= limit) break;
    std::vector<const QuizQuestion*> pictures;
    for (const QuizQuestion& question : due.category->questions)
      if (question.classification == due.classification) pictures.push_back(&question);
    if (pictures.empty()) continue;
    const QuizQuestion* asked =
        pictures[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pictures.size())))];
    quiz.questions.emplace_back(due.category->name, "", asked,
                                GameManager::Instance->GetWrongAnswers(due.category->name, "", *asked));
  }
  return quiz;
}

}  // namespace Velorin
