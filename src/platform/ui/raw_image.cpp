#include "platform/ui/raw_image.h"

#include "platform/engine/rect_transform.h"

namespace Velorin {

void RawImage::SetNativeSize() {
  if (!texture || !rectTransform()) return;
  rectTransform()->SetSizeWithCurrentAnchors({static_cast<float>(texture->width()) * uvRect.width,
                                              static_cast<float>(texture->height()) * uvRect.height});
}

}  // namespace Velorin
