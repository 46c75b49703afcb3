#pragma once
// Hands the brag picture to the share sheet of the device.
#include "platform/engine/component.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"

namespace Velorin {

class MobileManager : public Component {
 public:
  static inline StaticInstance<MobileManager> Instance;
  static constexpr const char* kShareSubject = "Velorin";

  void Awake() override { Instance = this; }
  // Shares `image` with the subject "Velorin" and the current bigDeal text.
  static void ShareBragImage(const TexturePtr& image);
};

}  // namespace Velorin
