/*
 * Shares a picture through the current share sheet and reports which file a desktop sheet saved
 * for it.
 */
#include "play/mobile_manager.h"

#include "localization/localization_manager.h"
#include "platform/engine/log.h"
#include "platform/services/share_sheet.h"

namespace Velorin {

std::string MobileManager::ShareBragImage(const TexturePtr& image) {
  Log::Info("ShareBragImage called");
  ShareSheet& sheet = ShareSheet::Current();
  auto* desktop = dynamic_cast<DesktopShareSheet*>(&sheet);
  const std::size_t before = desktop ? desktop->saved().size() : 0;
  sheet.Share(image, kShareSubject, CurrentTexts().bigDeal, "");
  // With the count unchanged this share added no file, and back() would name an earlier picture or
  // read an empty list.
  if (!desktop || desktop->saved().size() == before) return {};
  return desktop->saved().back().string();
}

}  // namespace Velorin
