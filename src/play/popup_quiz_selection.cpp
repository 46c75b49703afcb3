/*
 * Lists the difficulties of a category and turns the chosen one into a quiz. Init stores the
 * category and makes one entry per difficulty, so it has to run before StartGame, which an entry's
 * tap calls. BuildQuiz then picks the questions, and the result goes to the "Quiz" screen before
 * the popups close. The timer switch takes another path: it writes straight to
 * Screen_Quiz::timerEnabled.
 */
#include "play/popup_quiz_selection.h"

#include <any>
#include <utility>

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/text/text_util.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/difficulty_selection_btn.h"
#include "play/screen_quiz.h"
#include "screens/screen.h"
#include "screens/screen_manager.h"

namespace Velorin {

void Popup_QuizSelection::Awake() {
  Instance = this;
  if (timerEnabledToggle) {
    timerEnabledToggle->onValueChanged.RemoveAllListeners();
    timerEnabledToggle->onValueChanged.AddListener([](bool on) { Screen_Quiz::timerEnabled = on; });
    timerEnabledToggle->SetIsOn(true);
    // The switch may already have been on, which tells no listener: the clock follows it here.
    Screen_Quiz::timerEnabled = true;
  }
}

void Popup_QuizSelection::Start() {
  // The event tells only of later language changes, so the first texts need this direct call.
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &Popup_QuizSelection::Localize);
}

void Popup_QuizSelection::Localize() {
  const Localization& texts = CurrentTexts();
  if (difficultyDialogText) difficultyDialogText->text = texts.difficultyDialogText;
  if (timerEnabledLabel) timerEnabledLabel->text = texts.timerEnabled;
}

void Popup_QuizSelection::Init(const std::string& newCategory, SpritePtr) {
  category = newCategory;
  if (!GameManager::Instance) return;
  const std::vector<GameManager::QuizDifficulty> difficulties =
      GameManager::Instance->GenerateDifficulties(category);
  if (!difficulties.empty() && Content) {
    // Destroying waits for the end of the frame; hidden at once, the old entries take no room
    // and no tap in the meantime.
    for (std::size_t i = 0; i < Content->childCount(); ++i) {
      // Since destroying is deferred, the child count and the indexes hold still during this walk.
      // The new entries are added after it, so they are not caught by it.
      GameObject* old = Content->GetChild(i);
      old->SetActive(false);
      GameObject::Destroy(old);
    }
    if (difficultyEntryPrefab) {
      for (const auto& difficulty : difficulties) {
        GameObject* entry = GameObject::Instantiate(difficultyEntryPrefab, Content);
        // The copy is switched on here, so the prefab itself can stay inactive.
        entry->SetActive(true);
        if (auto* button = entry->GetComponent<DifficultySelectionBtn>())
          button->UpdateDifficulty(difficulty);
      }
    }
  }
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

std::vector<GameQuizData> Popup_QuizSelection::BuildQuiz(
    const GameManager::QuizDifficulty& difficulty) const {
  std::vector<GameQuizData> quiz;
  const GameManager* catalogue = GameManager::Instance.get();
  if (!catalogue || !catalogue->CategoryExists(category)) {
    Log::Info("Could not find category: " + category);
    return quiz;
  }
  // Pairs a question with its wrong answers. It dereferences the pointer, so callers must rule out
  // null first.
  auto add = [&](const QuizQuestion* question) {
    quiz.emplace_back(difficulty.category, difficulty.subcategory, question,
                      catalogue->GetWrongAnswers(difficulty.category, difficulty.subcategory, *question));
  };
  const std::string upper = TextUtil::ToUpperInvariant(difficulty.category);
  // Chooses how questions are picked, whatever the case of the name. "Cardiology" and "Pathology
  // ECG" draw up to questionCount questions. "Pathology" alone takes its whole category: with 25
  // questions and a questionCount of 10, the quiz has 25.
  if (upper.find("PATHOLOGY") == std::string::npos || upper.find("ECG") != std::string::npos) {
    std::vector<const QuizQuestion*> alreadyPicked;
    for (int i = 0; i < difficulty.questionCount; ++i) {
      const QuizQuestion* question = catalogue->GetNewQuestion(difficulty.category, difficulty.subcategory,
                                                               alreadyPicked, difficulty.questionCount);
      // A pool that gives nothing now gives nothing on the next draw either: the quiz holds what
      // was drawn, never an empty question.
      if (!question) {
        Log::Warning("Skipped the draws of " + difficulty.category + " from question " +
                     std::to_string(i + 1) + " on: no question to draw");
        break;
      }
      add(question);
      // The list grows with each draw, so the catalogue can see what this quiz already holds.
      alreadyPicked.push_back(question);
    }
    return quiz;
  }
  const QuizCategory* companion = catalogue->FindCategoryIgnoringCase(difficulty.category);
  if (!companion) return quiz;
  std::vector<const QuizQuestion*> questions;
  for (const auto& question : companion->questions) questions.push_back(&question);
  const int count = static_cast<int>(questions.size());
  // A Fisher-Yates shuffle: place i swaps with a random place from i on. With 4 questions i runs
  // over 0, 1 and 2, and the last place keeps what is left. Range must leave count itself out, or
  // the index would pass the end. An empty or single-question list skips the loop.
  for (int i = 0; i + 1 < count; ++i) std::swap(questions[i], questions[Random::Range(i, count)]);
  for (const QuizQuestion* question : questions) add(question);
  return quiz;
}

void Popup_QuizSelection::StartGame(const GameManager::QuizDifficulty& difficulty) {
  std::vector<GameQuizData> quiz = BuildQuiz(difficulty);
  // The receiver must take exactly a std::vector<GameQuizData> out of the std::any, as any other
  // type fails the cast. An empty quiz is passed on like a full one.
  if (Screen* screen = Screen::Find("Quiz")) screen->Open(ScreenArgs{std::any(std::move(quiz))});
  if (ScreenManager::Instance) ScreenManager::Instance->CloseAllPopupWindow();
}

void Popup_QuizSelection::VisitReferences(ReferenceMap& map) {
  PopupWindow::VisitReferences(map);
  map(difficultyEntryPrefab);
  map(Content);
  map(scrollRect);
  map(difficultyDialogText);
  map(timerEnabledToggle);
  map(timerEnabledLabel);
}

}  // namespace Velorin
