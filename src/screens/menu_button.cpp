#include "screens/menu_button.h"

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/text/text_util.h"
#include "platform/ui/text.h"
#include "sound/music_manager.h"

namespace Velorin {

void MenuButton::Start() {
  Instance = this;
  if (buttonsContainer) buttonsContainer->SetActive(false);
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &MenuButton::Localize);
}

void MenuButton::OnButtonSelected(const std::string& ButtonName) {
  if (ButtonName == "CloseMenu") {
    if (buttonsContainer) buttonsContainer->SetActive(false);
  } else if (ButtonName == "OpenMenu") {
    PlacePanel();
    if (buttonsContainer) buttonsContainer->SetActive(true);
  } else if (ButtonName == "Mute") {
    UpdateMute();
  } else if (!ButtonName.empty() && ButtonSelected.HasListeners()) {
    ButtonSelected.Raise(ButtonName);
    if (buttonsContainer) buttonsContainer->SetActive(false);
  }
  if (MusicManager::Instance) MusicManager::Instance->PlaySound("swipe");
}

void MenuButton::UpdateMute() {
  if (MusicManager::Instance) MusicManager::Instance->ToggleSound();
}

void MenuButton::Localize() {
  const Localization& texts = CurrentTexts();
  if (leaderboardLabel) leaderboardLabel->text = texts.Leaderboard;
  if (aboutLabel) aboutLabel->text = texts.About;
  if (feedbackLabel) feedbackLabel->text = texts.Feedback;
}

void MenuButton::PlacePanel() {
  if (!panel) return;
  const bool rightToLeft = LocalizationManager::isRightToLeftLanguage();
  const float from = rightToLeft ? 1 - panelWidthFraction : 0;
  panel->anchorMin = {from, 0};
  panel->anchorMax = {from + panelWidthFraction, 1};
  panel->pivot = {rightToLeft ? 1.0f : 0.0f, 0.5f};
  panel->anchoredPosition = {0, 0};
  panel->sizeDelta = {0, 0};
}

void MenuButton::VisitReferences(ReferenceMap& map) {
  map(buttonsContainer);
  map(panel);
  map(leaderboardLabel);
  map(aboutLabel);
  map(feedbackLabel);
}

}  // namespace Velorin
