#pragma once
// One entry of the difficulty popup: shows a difficulty's name and starts a quiz of it.
#include "content/game_manager.h"
#include "platform/engine/component.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Velorin {

class DifficultySelectionBtn : public Component {
 public:
  Button* btn = nullptr;  // the button of its own object when not set
  Text* NameText = nullptr;
  GameManager::QuizDifficulty difficulty;

  // Wires its button to StartGame, once, whatever other code added before.
  void Awake() override;
  void UpdateDifficulty(const GameManager::QuizDifficulty& newDifficulty);
  void StartGame();

  void VisitReferences(ReferenceMap& map) override {
    map(btn);
    map(NameText);
  }
};

}  // namespace Velorin
