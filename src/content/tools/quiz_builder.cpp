/*
 * Builds a quiz in one of two ways, chosen by the difficulty's category name: repeated draws from
 * the catalogue, or a whole category in shuffled order. Both ways add questions through the same
 * lambda, which fetches the wrong answers for each.
 */
#include "content/tools/quiz_builder.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/text/text_util.h"

namespace Velorin {

std::vector<GameQuizData> QuizBuilder::Build(const GameManager& catalogue, const std::string& category,
                                             const GameManager::QuizDifficulty& difficulty) {
  std::vector<GameQuizData> quiz;
  if (!catalogue.CategoryExists(category)) {
    Log::Info("Could not find category: " + category);
    return quiz;
  }
  auto add = [&](const QuizQuestion* question) {
    quiz.emplace_back(difficulty.category, difficulty.subcategory, question,
                      catalogue.GetWrongAnswers(difficulty.category, difficulty.subcategory, *question));
  };

  const std::string upper = TextUtil::ToUpperInvariant(difficulty.category);
  // Upper case makes the test ignore case. A name holding both words, such as "ECG Pathology",
  // takes the drawing path.
  if (upper.find("PATHOLOGY") == std::string::npos || upper.find("ECG") != std::string::npos) {
    std::vector<const QuizQuestion*> alreadyPicked;
    for (int i = 0; i < difficulty.questionCount; ++i) {
      const QuizQuestion* question = catalogue.GetNewQuestion(difficulty.category, difficulty.subcategory,
                                                              alreadyPicked, difficulty.questionCount);
      // The draw has logged why; a quiz of the questions so far beats one with a hole.
      if (!question) break;
      add(question);
      // Passed to the next draw, so that it knows which questions are taken.
      alreadyPicked.push_back(question);
    }
    return quiz;
  }

  std::vector<const QuizQuestion*> questions;
  // If no such category is found the list stays empty, and so does the quiz.
  if (const QuizCategory* companion = catalogue.FindCategoryIgnoringCase(difficulty.category))
    for (const auto& q : companion->questions) questions.push_back(&q);
  const int count = static_cast<int>(questions.size());
  // Each place swaps with itself or a later one and is then final, so the last place needs no
  // turn.
  for (int i = 0; i + 1 < count; ++i)
    std::swap(questions[static_cast<std::size_t>(i)],
              questions[static_cast<std::size_t>(Random::Range(i, count))]);
  for (const QuizQuestion* q : questions) add(q);
  return quiz;
}

}  // namespace Velorin
