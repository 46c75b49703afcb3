/*
 * Divides the picture's preferred width by its preferred height on each update and hands the
 * result to the fitter.
 */
#include "screens/aspect_ratio_maintainer.h"

#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ratio_fitter.h"

namespace Velorin {

void AspectRatioMaintainer::Update() {
  if (!fitter) fitter = GetComponent<AspectRatioFitter>();
  if (!fitter) return;
  if (!image || !image->sprite) {
    fitter->aspectRatio = 1;
    return;
  }
  const float height = image->PreferredSize(Axis::Vertical);
  // A height of zero keeps the previous ratio instead of dividing by it.
  if (height > 0) fitter->aspectRatio = image->PreferredSize(Axis::Horizontal) / height;
}

}  // namespace Velorin
