#pragma once
// Places the active children of its object in cells of a fixed size, row by row from the top,
// the rows centred across the object; and grows the object's height to hold every row, so a grid
// inside a scrolling list scrolls when it does not fit. (The home screen's category cards.)
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Velorin {

class GridLayout : public Component {
 public:
  int columns = 2;
  Vector2 cellSize{460, 300};
  Vector2 spacing{24, 24};

  // The height that `count` children take.
  float HeightFor(int count) const;
  void OnLayout() override;
};

}  // namespace Velorin
