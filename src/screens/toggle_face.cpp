/*
 * Recomputes the face's colour from the toggle's current state, remembering no earlier one.
 */
#include "screens/toggle_face.h"

#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace Velorin {

void ToggleFace::Follow() {
  // With either reference null, nothing is written.
  if (toggle && face) face->color = toggle->isOn() ? onColor : offColor;
}

void ToggleFace::VisitReferences(ReferenceMap& map) {
  map(toggle);
  map(face);
}

}  // namespace Velorin
