/*
 * Remembers one difficulty and hands it to the popup when tapped.
 */
#include "play/difficulty_selection_btn.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "play/popup_quiz_selection.h"

namespace Velorin {

void DifficultySelectionBtn::Awake() {
  if (!btn) btn = GetComponent<Button>();
  if (!btn) return;
  // Clearing the code listeners first keeps one tap from starting the quiz twice.
  btn->onClick.RemoveAllListeners();
  btn->onClick.AddListener([this] { StartGame(); });
}

void DifficultySelectionBtn::UpdateDifficulty(const GameManager::QuizDifficulty& newDifficulty) {
  // Kept as a copy, because the popup passes an element of a list that ends with its Init.
  difficulty = newDifficulty;
  if (NameText) NameText->text = difficulty.name;
}

void DifficultySelectionBtn::StartGame() {
  if (Popup_QuizSelection::Instance) Popup_QuizSelection::Instance->StartGame(difficulty);
}

}  // namespace Velorin
