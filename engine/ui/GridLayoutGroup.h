#pragma once
#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

// Lays the active children of its object out in a grid of equal cells, in sibling order,
// row by row from the upper left corner: the way a panel lists its cards. It places them
// every frame, so children added, removed, hidden or reordered take their places at once.
class GridLayoutGroup : public UIBehaviour {
 public:
  Vector2 cellSize{100.f, 100.f};
  Vector2 spacing;
  // From the upper left corner to the first cell.
  Vector2 padding;
  // Cells a row; at least 1.
  int columns = 1;
  // Grows its own height to hold every row, as the content of a scrolling list does.
  bool fitHeight = false;

  // Places the children now.
  void Arrange() const;
  // The offset of cell `index` from the upper left corner, y down.
  Vector2 CellOffset(int index) const;

  void LateUpdate() override;
};
