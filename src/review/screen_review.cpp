/*
 * Presents the outcomes of a finished review and leads back to the home screen. Open picks the
 * outcomes out of its arguments and passes them to Show, which keeps a copy, rebuilds the rows and
 * ends in Localize. Localize also runs alone on a language change, so it reads only the kept copy
 * and pairs rows with outcomes by position.
 */
#include "review/screen_review.h"

#include <string>

#include "content/quiz_data.h"
#include "localization/label_composer.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/text/text_util.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velorin {

namespace {

Text* LabelNamed(GameObject* row, const char* name) {
  GameObject* child = row->Find(name);
  return child ? child->GetComponent<Text>() : nullptr;
}

}  // namespace

void Screen_Review::Awake() { Instance = this; }

void Screen_Review::Start() {
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &Screen_Review::Localize);
}

void Screen_Review::Update() {
  // Enter counts only while this screen is the current one; otherwise it would pull the player
  // home from elsewhere.
  if (Screen::current.get() == this && Input::GetKeyDown(Key::Enter)) GoHome();
}

void Screen_Review::Open(const ScreenArgs& args) {
  Screen::Open(args);
  // The pointer form of any_cast gives null for another type, so unrelated arguments are passed
  // over. With two sets of outcomes the last one stays.
  for (const std::any& arg : args)
    if (const auto* outcomes = std::any_cast<ReviewOutcomes>(&arg)) Show(*outcomes);
}

void Screen_Review::Show(const ReviewOutcomes& outcomes) {
  outcomes_ = outcomes;
  if (Content) {
    GameObject* list = Content->gameObject();
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      // Hidden at once: the destroy itself waits for the end of the frame.
      list->GetChild(i)->SetActive(false);
      GameObject::Destroy(list->GetChild(i));
    }
    if (entryTemplate)
      for (const ReviewOutcome& outcome : outcomes_.items) {
        GameObject* row = GameObject::Instantiate(entryTemplate, list);
        if (GameObject* mark = row->Find("Mark"))
          if (auto* image = mark->GetComponent<Image>())
            image->sprite = outcome.right ? checkMark : crossMark;
        // Must come before Localize, which skips inactive rows and would leave this one without
        // its texts.
        row->SetActive(true);
      }
  }
  Localize();
}

void Screen_Review::Localize() {
  const Localization& texts = CurrentTexts();
  if (title) title->text = texts.reviewTitle;
  if (nextLabel) nextLabel->text = texts.Next;
  if (summary) {
    std::size_t right = 0;
    for (const ReviewOutcome& outcome : outcomes_.items) right += outcome.right ? 1 : 0;
    // Starts from the localized pattern each time, so the placeholders survive repeated calls. Two
    // right answers and a total of 3 put 2 for {0} and 3 for {1}.
    std::string count = TextUtil::ReplaceAll(texts.AmountCorrect, "{0}", std::to_string(right));
    summary->text = TextUtil::ReplaceAll(std::move(count), "{1}", std::to_string(outcomes_.total));
  }
  if (!Content) return;
  // The rows are the active children, in the order of the answers.
  GameObject* list = Content->gameObject();
  // Advances on active rows only: with three hidden old rows before two new ones, child 3 takes
  // outcome 0.
  std::size_t next = 0;
  for (std::size_t i = 0; i < list->childCount() && next < outcomes_.items.size(); ++i) {
    GameObject* row = list->GetChild(i);
    if (!row->activeSelf()) continue;
    const ReviewOutcome& outcome = outcomes_.items[next++];
    if (Text* name = LabelNamed(row, "Name"))
      name->text = outcome.question ? outcome.question->ClassificationText() : "";
    if (Text* when = LabelNamed(row, "When"))
      when->text = ComposeLabel(texts.reviewNextIn, std::to_string(outcome.daysUntilDue()), LabelJoin::Colon);
  }
}

void Screen_Review::GoHome() {
  if (Screen* home = Screen::Find("Home")) home->Open({});
}

void Screen_Review::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(title);
  map(summary);
  map(Content);
  map(entryTemplate);
  map(nextButton);
  map(nextLabel);
}

}  // namespace Velorin
