#pragma once
// The difficulty popup: lists the ways to play a category as buttons, carries the switch of the
// per-question clock, and turns the chosen difficulty into a quiz for the quiz screen.
#include <string>
#include <vector>

#include "content/game_manager.h"
#include "content/game_quiz_data.h"
#include "platform/engine/statics.h"
#include "screens/popup_window.h"

namespace Velorin {

class GameObject;
class ScrollRect;
class Text;
class Toggle;

class Popup_QuizSelection : public PopupWindow {
 public:
  static inline StaticInstance<Popup_QuizSelection> Instance;

  std::string category;
  GameObject* difficultyEntryPrefab = nullptr;  // carries a DifficultySelectionBtn
  GameObject* Content = nullptr;
  ScrollRect* scrollRect = nullptr;
  Text* difficultyDialogText = nullptr;
  Toggle* timerEnabledToggle = nullptr;
  Text* timerEnabledLabel = nullptr;

  void Awake() override;
  void Start() override;

  // Lists the difficulties of `category`; the icon is not used.
  void Init(const std::string& newCategory, SpritePtr icon) override;
  // Draws the whole quiz for `difficulty`, opens the quiz screen with it and closes every popup.
  void StartGame(const GameManager::QuizDifficulty& difficulty);
  // The quiz StartGame hands over: drawn from the catalogue for the popup's category.
  std::vector<GameQuizData> BuildQuiz(const GameManager::QuizDifficulty& difficulty) const;
  void Localize();

  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
