/*
 * Copies the current language's sprite to an image on each enable, leaving the image unchanged
 * when there is no current language.
 */
#include "localization/language_button_updater.h"

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"

namespace Velorin {

void LanguageButtonUpdater::OnEnable() {
  if (!icon) icon = GetComponent<Image>();
  const LanguageData* language = LocalizationManager::CurrentLanguage();
  if (icon && language) icon->sprite = language->sprite;
}

}  // namespace Velorin
