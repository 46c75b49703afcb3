/*
 * Keeps a cached count of due structures together with the day it was taken for. The triggers lead
 * to Refresh, which recounts, rewrites the label and toggles the button, except a language change,
 * which only rewrites the label from the cached count. Starting a review draws afresh instead of
 * relying on that count, and the drawn quiz travels to the quiz screen inside a std::any.
 */
#include "review/review_home_entry.h"

#include <any>
#include <string>

#include "content/game_manager.h"
#include "localization/label_composer.h"
#include "localization/localization_manager.h"
#include "platform/engine/calendar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/text.h"
#include "review/review_quiz.h"
#include "screens/screen.h"

namespace Velorin {

void ReviewHomeEntry::Awake() {
  Listen(GameManager::FinishedLoadingData, &ReviewHomeEntry::Refresh);
  Listen(LocalizationManager::OnLanguageChanged, &ReviewHomeEntry::WriteLabel);
}

void ReviewHomeEntry::OnEnable() { Refresh(); }

// The day is compared for inequality, so a clock set back also causes a recount; on other frames
// the catalogue is not walked.
void ReviewHomeEntry::Update() {
  if (!counted_ || Calendar::Today() != countedDay_) Refresh();
}

void ReviewHomeEntry::Refresh() {
  countedDay_ = Calendar::Today();
  counted_ = true;
  dueCount_ = ReviewSchedule::DueCount(countedDay_);
  WriteLabel();
  if (entry) entry->SetActive(dueCount_ > 0);
}

void ReviewHomeEntry::WriteLabel() {
  if (label)
    label->text = ComposeLabel(CurrentTexts().reviewDueToday, std::to_string(dueCount_), LabelJoin::Colon);
}

void ReviewHomeEntry::StartReview() {
  ReviewQuiz quiz = BuildReviewQuiz(Calendar::Today());
  if (quiz.questions.empty()) {
    // Another run, or the clock, took the last due structure away since the count was shown.
    Refresh();
    return;
  }
  Log::Info("Starting a review of " + std::to_string(quiz.questions.size()) + " structures");
  if (Screen* screen = Screen::Find("Quiz")) screen->Open({std::any(std::move(quiz))});
}

void ReviewHomeEntry::VisitReferences(ReferenceMap& map) {
  map(entry);
  map(label);
}

}  // namespace Velorin
