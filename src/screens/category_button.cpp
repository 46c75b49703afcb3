/*
 * Works off two static events, content loaded and language changed, both subscribed in Awake; the
 * label is also written right there, so a card that wakes after the load has finished still gets
 * its name.
 */
#include "screens/category_button.h"

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velorin {

void CategoryButton::Awake() {
  if (!image) image = GetComponent<Image>();
  Listen(GameManager::FinishedLoadingData, &CategoryButton::SpriteData);
  Listen(LocalizationManager::OnLanguageChanged, &CategoryButton::Localize);
  Localize();
}

SpritePtr CategoryButton::Icon() { return image ? image->sprite : nullptr; }

void CategoryButton::SpriteData() {
  if (!category.empty() && GameManager::Instance)
    GameManager::Instance->AssignSpriteToCategory(category, Icon());
  // The names come with the content, so a label that found no category in Awake is filled now.
  Localize();
}

void CategoryButton::OnSelected() {
  if (CategorySelected.HasListeners() && !category.empty()) CategorySelected.Raise(category, Icon());
}

void CategoryButton::Localize() {
  if (!label || !GameManager::Instance) return;
  if (const QuizCategory* found = GameManager::Instance->FindCategory(category))
    label->text = found->GetLocalizedName();
}

void CategoryButton::VisitReferences(ReferenceMap& map) {
  map(image);
  map(label);
}

}  // namespace Velorin
