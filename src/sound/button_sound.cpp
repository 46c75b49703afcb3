/*
 * Forwards a release to the music manager, and does nothing while none exists.
 */
#include "sound/button_sound.h"

#include "sound/music_manager.h"

namespace Velorin {

void ButtonSound::OnPointerReleased(const PointerEventData&) {
  if (MusicManager::Instance) MusicManager::Instance->PlaySound(buttonSound);
}

}  // namespace Velorin
