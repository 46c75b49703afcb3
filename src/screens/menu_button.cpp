/*
 * Turns a control's name into an action and keeps the panel on the side the language reads from.
 * Opening runs in a fixed order: PlacePanel sets the edge, the container is shown, SlideIn moves
 * the panel in, and MenuOpened is raised last. A language change goes through Localize, which
 * rewrites the captions and then lets FollowDirection flip the row parts when the reading
 * direction differs from mirrored_.
 */
#include "screens/menu_button.h"

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/tween.h"
#include "platform/text/text_util.h"
#include "platform/ui/text.h"
#include "sound/music_manager.h"

namespace Velorin {
namespace {

// Reflects a rectangle across the vertical middle of its parent; twice gives it back unchanged.
void MirrorAcross(RectTransform& rt) {
  // Kept because the next line overwrites it. Anchors 0.1 to 0.3 become 0.7 to 0.9, a pivot of 0
  // becomes 1 and a position of 12 becomes -12.
  const float anchorMinX = rt.anchorMin.x;
  rt.anchorMin.x = 1 - rt.anchorMax.x;
  rt.anchorMax.x = 1 - anchorMinX;
  rt.pivot.x = 1 - rt.pivot.x;
  rt.anchoredPosition.x = -rt.anchoredPosition.x;
}

}  // namespace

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
    SlideIn();
    MenuOpened.Raise();
  } else if (ButtonName == "Mute") {
    UpdateMute();
  } else if (!ButtonName.empty() && ButtonSelected.HasListeners()) {
    ButtonSelected.Raise(ButtonName);
    if (buttonsContainer) buttonsContainer->SetActive(false);
  }
  // Reached for every name, an empty one too; after "Mute" the sound has already been switched.
  if (MusicManager::Instance) MusicManager::Instance->PlaySound("swipe");
}

void MenuButton::UpdateMute() {
  if (MusicManager::Instance) MusicManager::Instance->ToggleSound();
}

void MenuButton::Localize() {
  const Localization& texts = CurrentTexts();
  auto write = [](Text* label, const std::string& text) {
    if (label) label->text = text;
  };
  write(homeLabel, texts.menuHome);
  write(searchLabel, texts.searchTop);
  write(leaderboardLabel, texts.Leaderboard);
  write(languageLabel, texts.menuLanguage);
  write(aboutLabel, texts.About);
  write(feedbackLabel, texts.Feedback);
  write(muteLabel, texts.menuSound);
  write(closeLabel, texts.menuClose);
  FollowDirection();
}

void MenuButton::FollowDirection() {
  const bool rightToLeft = LocalizationManager::isRightToLeftLanguage();
  // Mirroring undoes itself when repeated, so it may run only when the direction really changes: a
  // switch between two left-to-right languages must leave the parts alone.
  if (rightToLeft == mirrored_) return;
  mirrored_ = rightToLeft;
  for (RectTransform* part : rowParts) {
    if (!part) continue;
    MirrorAcross(*part);
    if (Text* label = part->GetComponent<Text>()) label->alignment = MirroredHorizontally(label->alignment);
  }
  // A menu that is open when the direction changes moves to the other edge at once.
  if (buttonsContainer && buttonsContainer->activeSelf()) PlacePanel();
}

void MenuButton::PlacePanel() {
  if (!panel) return;
  const bool rightToLeft = LocalizationManager::isRightToLeftLanguage();
  // With a fraction of 0.75 the panel spans 0.25 to 1 for a right-to-left language and 0 to 0.75
  // otherwise.
  const float from = rightToLeft ? 1 - panelWidthFraction : 0;
  panel->anchorMin = {from, 0};
  panel->anchorMax = {from + panelWidthFraction, 1};
  panel->pivot = {rightToLeft ? 1.0f : 0.0f, 0.5f};
  panel->anchoredPosition = {0, 0};
  panel->sizeDelta = {0, 0};
}

// The panel starts a panel's width outside its edge and moves in, on real time, so a paused
// game does not hold it back.
void MenuButton::SlideIn() {
  if (!panel) return;
  // CloseMenu stops no slide, so a quick reopening ends the old one here before setting a new
  // start.
  Tweens::Kill(panel);
  const float width = panel->rect().width;
  panel->anchoredPosition = {LocalizationManager::isRightToLeftLanguage() ? width : -width, 0};
  Tweens::Move(panel, {0, 0}, slideSeconds).SetUpdate(true);
}

void MenuButton::VisitReferences(ReferenceMap& map) {
  map(buttonsContainer);
  map(panel);
  map(homeLabel);
  map(searchLabel);
  map(languageLabel);
  map(muteLabel);
  map(closeLabel);
  for (RectTransform*& part : rowParts) map(part);
  map(leaderboardLabel);
  map(aboutLabel);
  map(feedbackLabel);
}

}  // namespace Velorin
