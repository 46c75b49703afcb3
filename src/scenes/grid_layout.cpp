/*
 * Both methods clamp columns to at least one, so a zero or negative setting gives a single column
 * instead of a division by zero. OnLayout counts the active children as it places them, then hands
 * that count to HeightFor for its own height.
 */
#include "scenes/grid_layout.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"

namespace Velorin {

float GridLayout::HeightFor(int count) const {
  const int perRow = std::max(1, columns);
  // Rounds up: seven children in two columns give (7 + 1) / 2 = 4 rows.
  const int rows = (count + perRow - 1) / perRow;
  return rows == 0 ? 0 : rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayout::OnLayout() {
  RectTransform* own = rectTransform();
  const int perRow = std::max(1, columns);
  const float rowWidth = perRow * cellSize.x + (perRow - 1) * spacing.x;
  int index = 0;
  for (std::size_t i = 0; i < gameObject()->childCount(); ++i) {
    GameObject* child = gameObject()->GetChild(i);
    if (!child->activeSelf()) continue;
    RectTransform* rt = child->rectTransform();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = cellSize;
    // With the default sizes rowWidth is 944, so index 3 lands at x = -472 + 484 = 12 and y =
    // -324.
    rt->anchoredPosition = {-rowWidth / 2 + (index % perRow) * (cellSize.x + spacing.x),
                            -(index / perRow) * (cellSize.y + spacing.y)};
    ++index;
  }
  const float height = HeightFor(index);
  if (own->size().y != height) own->SetSizeWithCurrentAnchors({own->size().x, height});
}

}  // namespace Velorin
