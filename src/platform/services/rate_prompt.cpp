/*
 * Keeps one current rate prompt for the process and implements the in-game form, which shows the
 * scene's dialog once and remembers that in the player preferences. Show finds the dialog through
 * RateDialog::Instance and hands it the texts; Present fills in and wires the buttons, whose
 * clicks end in Hide. A reference from Current() holds only until Use or a reset of the static
 * state replaces the prompt.
 */
#include "platform/services/rate_prompt.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/url_opener.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Velorin {

namespace {

std::unique_ptr<RatePrompt>& CurrentPrompt() {
  static std::unique_ptr<RatePrompt> prompt = [] {
    Statics::OnReset([] { CurrentPrompt() = std::make_unique<InGameRatePrompt>(); });
    return std::make_unique<InGameRatePrompt>();
  }();
  return prompt;
}

// The label child of a dialog button, when it has one.
Text* LabelOf(Button* button) {
  if (!button) return nullptr;
  if (GameObject* label = button->gameObject()->Find("Label")) return label->GetComponent<Text>();
  return button->GetComponent<Text>();
}

}  // namespace

RatePrompt& RatePrompt::Current() { return *CurrentPrompt(); }

void RatePrompt::Use(std::unique_ptr<RatePrompt> prompt) {
  CurrentPrompt() = prompt ? std::move(prompt) : std::make_unique<InGameRatePrompt>();
}

void RateDialog::Present(const RatePromptTexts& texts) {
  if (title) title->text = texts.title;
  if (message) message->text = texts.message;
  Handle<RateDialog> self(this);
  auto wire = [&](Button* button, const std::string& label, std::function<void()> action) {
    if (!button) return;
    button->gameObject()->SetActive(!label.empty());
    if (Text* text = LabelOf(button)) text->text = label;
    // Without this, a second Present would add another listener, and one click would run both the
    // old action and the new one.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, action] {
      // The action runs before the dialog is touched, so the handle is tested after it, in case
      // the dialog is gone by then.
      if (action) action();
      if (self) self->Hide();
    });
  };
  const std::string link = storeLink;
  wire(rateButton, texts.rateButton, [link] {
    Log::Info("Rate prompt: opening the store page");
    UrlOpener::OpenURL(link);
  });
  wire(postponeButton, texts.postponeButton, nullptr);
  wire(rejectButton, texts.rejectButton, nullptr);
  gameObject()->SetActive(true);
}

void RateDialog::Hide() { gameObject()->SetActive(false); }

void RateDialog::VisitReferences(ReferenceMap& map) {
  map(title);
  map(message);
  map(rateButton);
  map(postponeButton);
  map(rejectButton);
}

void InGameRatePrompt::Show(const RatePromptTexts& texts) {
  if (PlayerPrefs::GetString(kShownKey, "false") == "true") return;
  RateDialog* dialog = RateDialog::Instance.get();
  if (!dialog) {
    Log::Warning("Rate prompt: there is no dialog in the scene to show it in");
    return;
  }
  // The flag is set only once a dialog is found, so a scene without one does not use up the single
  // showing.
  PlayerPrefs::SetString(kShownKey, "true");
  dialog->Present(texts);
}

}  // namespace Velorin
