/*
 * Fills two labels from the current language's texts on every enable, skipping a label that is not
 * set.
 */
#include "localization/brag_screen_localizer.h"

#include "localization/localization_manager.h"
#include "platform/ui/text.h"

namespace Velorin {

void BragScreenLocalizer::OnEnable() {
  const Localization& texts = CurrentTexts();
  if (tryBeatingMe) tryBeatingMe->text = texts.TryBeatingMe;
  if (smartyPants) smartyPants->text = texts.SmartyPants;
}

}  // namespace Velorin
