#pragma once
// Hands the brag picture to the share sheet of the device.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"

namespace Velorin {

class MobileManager : public Component {
 public:
  static inline StaticInstance<MobileManager> Instance;
  static constexpr const char* kShareSubject = "Velorin";

  void Awake() override { Instance = this; }
  // Shares `image` with the subject "Velorin" and the current bigDeal text. Returns the file the
  // picture was saved to where the share keeps it as a file (a desktop), else empty.
  static std::string ShareBragImage(const TexturePtr& image);
};

}  // namespace Velorin
