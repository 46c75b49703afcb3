/*
 * Reads the bigDeal text at each call, so a share uses the language in force at that moment.
 */
#include "play/mobile_manager.h"

#include "localization/localization_manager.h"
#include "platform/engine/log.h"
#include "platform/services/share_sheet.h"

namespace Velorin {

void MobileManager::ShareBragImage(const TexturePtr& image) {
  Log::Info("ShareBragImage called");
  ShareSheet::Current().Share(image, kShareSubject, CurrentTexts().bigDeal, "");
}

}  // namespace Velorin
