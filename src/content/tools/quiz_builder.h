#pragma once
// Builds the quiz that choosing a difficulty starts: the questions drawn for it, each with its
// three wrong answers. The difficulty popup and the content command line both build quizzes
// through it, so what an author previews is what a player gets.
#include <string>
#include <vector>

#include "content/game_manager.h"
#include "content/game_quiz_data.h"

namespace Velorin {

class QuizBuilder {
 public:
  // `category` is the category the popup was opened for; `difficulty` one of its difficulties.
  // Empty when the category does not exist (logged). A pathology companion's difficulty (other
  // than an ECG one) asks every question of the companion once, shuffled; any other draws
  // `questionCount` questions. A draw that finds no question ends the quiz early.
  static std::vector<GameQuizData> Build(const GameManager& catalogue, const std::string& category,
                                         const GameManager::QuizDifficulty& difficulty);
};

}  // namespace Velorin
