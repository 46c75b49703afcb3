/*
 * Subscribes to the language font change on waking and passes each new font to a label on its own
 * object.
 */
#include "localization/font_change_listener.h"

#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace Velorin {

void FontChangeListener::Awake() {
  Listen(LocalizationManager::OnFontChanged, &FontChangeListener::OnFontChanged);
}

void FontChangeListener::OnFontChanged(const std::shared_ptr<FontAsset>& font) {
  // Without a font the label keeps the one it has.
  if (!font) return;
  // Rich-text labels keep their own font.
  for (Text* label : gameObject()->GetComponents<Text>())
    if (!dynamic_cast<RichText*>(label)) {
      label->font = font;
      return;
    }
}

}  // namespace Velorin
