#pragma once
// Shows a part of a texture (uvRect, in fractions of the texture) over its rectangle; used for
// pictures that change at run time, such as a captured screen or a downloaded avatar.
#include "platform/engine/texture.h"
#include "platform/ui/graphic.h"

namespace Velorin {

class RawImage : public Graphic {
 public:
  TexturePtr texture;
  Rect uvRect{0, 0, 1, 1};

  // Resizes the rectangle to the texture's part in pixels.
  void SetNativeSize();

  void Draw(Painter& painter) const override;
};

}  // namespace Velorin
