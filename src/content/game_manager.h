#pragma once
// The catalogue: owns the quiz content for the life of the process, restores the saved language
// at start-up, loads the quiz data file and answers every content lookup. Building difficulties
// (difficulties.cpp) and drawing questions (question_drawing.cpp) are members too.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/game_quiz_data.h"
#include "content/quiz_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/statics.h"

namespace Velorin {

class Image;
class Sprite;

class GameManager : public Component {
 public:
  struct Tag {
    std::string tag;    // the placeholder, for example "$LINKCOLOR"
    std::string value;  // what replaces it
  };

  struct QuizDifficulty {
    std::string name;  // the button's label, in the current language
    int questionCount = 0;
    std::string category;
    std::string subcategory;  // English key; empty for no narrowing
  };

  static inline StaticInstance<GameManager> Instance;
  static inline StaticEvent<> FinishedLoadingData;

  std::unique_ptr<VelorinGameData> gameData;  // none before loading and when it failed
  std::vector<Tag> tags;

  void Awake() override;
  void Start() override;

  void LoadGameData();
  bool HasData() const { return gameData != nullptr; }
  bool CategoryExists(const std::string& categoryName) const;
  void AssignSpriteToCategory(const std::string& categoryName, std::shared_ptr<Sprite> spr);
  std::string GetSource(const std::string& imageName) const;
  static std::string CategoryToLeaderboardID(const std::string& category);
  static std::string GetTag(const std::string& tag);

  std::vector<QuizDifficulty> GenerateDifficulties(const std::string& Category) const;
  std::optional<std::vector<QuizDifficulty>> GetSubCategories(const std::string& Category) const;

  const QuizQuestion* GetNewQuestion(const std::string& category, const std::string& subcategory,
                                     const std::vector<const QuizQuestion*>& alreadyPicked,
                                     int targetQuestionCount) const;
  std::vector<std::string> GetWrongAnswers(const std::string& category, const std::string& subcategory,
                                           const QuizQuestion& question) const;
  static void AttachPinToImage(Image* pin, Image* image, const QuizQuestion& question);

  // The first category whose name matches exactly, or ignoring letter case.
  const QuizCategory* FindCategory(const std::string& name) const;
  const QuizCategory* FindCategoryIgnoringCase(const std::string& name) const;

 private:
  // Where the wrong answers are drawn from, per category and language: the positions of the
  // category's questions by answer text and by picture, in category order, so drawing three
  // wrong answers no longer scans the whole category for each of them (question_drawing.cpp).
  struct AnswerIndex {
    const VelorinGameData* data = nullptr;
    const QuizCategory* category = nullptr;
    const QuizQuestion* questions = nullptr;  // the category's first question when it was built
    std::size_t questionCount = 0;
    ContentLanguage language = ContentLanguage::English;
    std::unordered_map<std::string_view, std::vector<std::size_t>> byAnswer;
    std::unordered_map<std::string_view, std::vector<std::size_t>> byPicture;
  };
  const AnswerIndex& AnswerIndexFor(const QuizCategory& category, ContentLanguage language) const;
  // Built on first use; emptied when the data is loaded again.
  mutable std::vector<AnswerIndex> answerIndexes_;
};

}  // namespace Velorin
