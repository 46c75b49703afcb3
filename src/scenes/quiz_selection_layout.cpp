#include "platform/engine/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/difficulty_selection_btn.h"
#include "play/popup_quiz_selection.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/screen_manager.h"

namespace Velorin {

namespace {

constexpr const char* kPopupName = "Popup - QuizSelection";

// The template of one difficulty: a full-width button with the difficulty's name. It stays
// hidden outside the list; the popup places copies of it in the list.
GameObject* EntryTemplate(GameObject* parent) {
  Button* button = Build::Button(parent, "DifficultyEntry",
                                 {.at = Top(theme.difficultyEntryHeight), .style = theme.difficultyEntry});
  GameObject* entry = button->gameObject();
  entry->AddComponent<LayoutElement>()->preferredHeight = theme.difficultyEntryHeight;
  auto* difficulty = entry->AddComponent<DifficultySelectionBtn>();
  difficulty->btn = button;
  difficulty->NameText = Build::Label(entry, "NameText",
                                      {.at = Fill({theme.spacing.medium, 0, theme.spacing.medium, 0}),
                                       .style = theme.difficultyEntry.label,
                                       .bestFit = true});
  entry->SetActive(false);
  return entry;
}

}  // namespace

// The difficulty popup: a card over its own dim, from the top: the prompt, the scrolling list of
// difficulties and the clock switch with its label.
Popup_QuizSelection* BuildQuizSelectionLayout(GameObject* canvas) {
  // Hidden from the start, so that the popup wakes when it is first shown, with its fields set.
  GameObject* popup = Build::Group(canvas, kPopupName);
  popup->SetActive(false);
  popup->AddComponent<CanvasGroup>();
  auto* window = popup->AddComponent<Popup_QuizSelection>();
  Button* dim = Build::Button(popup, "Dim", {.style = {theme.dimmer, theme.colors.dim}});
  dim->onClick.AddPersistentListener([] {
    if (ScreenManager::Instance) ScreenManager::Instance->ClosePopupWindow(kPopupName);
  });

  const float cardHeight = theme.referenceResolution.y - 2 * theme.topBarHeight;
  GameObject* card =
      Build::Panel(popup, "Card", {.at = Centre({theme.popupCardWidth, cardHeight})})->gameObject();

  const float promptHeight = theme.popupHeaderHeight;
  window->difficultyDialogText =
      Build::Label(card, "difficultyDialogText",
                   {.at = Top(promptHeight, {theme.margin, theme.margin, theme.margin, 0}),
                    .style = theme.headingOnSurface,
                    .bestFit = true});

  const float timerHeight = theme.minTouchTarget;
  const float listTop = theme.margin + promptHeight + theme.spacing.medium;
  const float listBottom = theme.margin + timerHeight + theme.spacing.large;
  window->scrollRect = Build::ScrollList(
      card, "DifficultyList",
      {.at = Fill({theme.margin, listTop, theme.margin, listBottom}), .spacing = theme.spacing.small});
  window->Content = window->scrollRect->content->gameObject();
  window->difficultyEntryPrefab = EntryTemplate(card);

  // The switch at the leading edge, its label beside it.
  GameObject* timer =
      Build::Group(card, "Timer", Bottom(timerHeight, {theme.margin, 0, theme.margin, theme.margin}));
  window->timerEnabledToggle = Build::Toggle(
      timer, "timerEnabledToggle", {.at = Left(timerHeight), .isOn = true, .checkIcon = "ui/check"});
  TextStyle label = theme.bodyOnSurface;
  label.alignment = TextAnchor::MiddleLeft;
  window->timerEnabledLabel =
      Build::Label(timer, "timerEnabledLabel",
                   {.at = Fill({timerHeight + theme.spacing.medium, 0, 0, 0}), .style = label});
  Build::MirrorForRightToLeft(
      {window->timerEnabledToggle->gameObject(), window->timerEnabledLabel->gameObject()});

  return window;
}

}  // namespace Velorin
