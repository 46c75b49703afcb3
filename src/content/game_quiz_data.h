#pragma once
// One prepared question of a quiz; an array of them is a quiz.
#include <string>
#include <vector>

namespace Velorin {

struct QuizQuestion;

struct GameQuizData {
  std::string Category;                    // the difficulty's category, also for a companion's question
  std::string SubCategory;                 // empty for none
  const QuizQuestion* Question = nullptr;  // shared with the catalogue
  std::vector<std::string> WrongAnswers;   // three texts; an empty one is a slot left unfilled

  GameQuizData(std::string category, std::string subCategory, const QuizQuestion* question,
               std::vector<std::string> wrongAnswers)
      : Category(std::move(category)),
        SubCategory(std::move(subCategory)),
        Question(question),
        WrongAnswers(std::move(wrongAnswers)) {}
};

}  // namespace Velorin
