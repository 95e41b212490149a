/*
 * Pins each active child to the upper left corner and offsets it by its cell, then sizes the
 * parent to the rows if asked.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

Vector2 GridLayoutGroup::CellOffset(int index) const {
  const int perRow = std::max(columns, 1);
  const int column = index % perRow, row = index / perRow;
  return Vector2(padding.x + column * (cellSize.x + spacing.x), padding.y + row * (cellSize.y + spacing.y));
}

void GridLayoutGroup::LateUpdate() {
  if (UISystem::ScreensSeen()) Arrange();
}

void GridLayoutGroup::Arrange() const {
  int index = 0;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    RectTransform& cell = RectTransform::Of(child->gameObject());
    const Vector2 offset = CellOffset(index++);
    cell.SetAnchorMin({0.f, 1.f});
    cell.SetAnchorMax({0.f, 1.f});
    cell.SetPivot({0.f, 1.f});
    cell.SetSizeDelta(cellSize);
    // CellOffset counts y downwards, anchored positions upwards.
    cell.SetAnchoredPosition({offset.x, -offset.y});
  }
  if (!fitHeight) return;
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (index + std::max(columns, 1) - 1) / std::max(columns, 1);
  // CellOffset already holds the top padding; the second padding.y is the bottom one.
  const float height = rows == 0 ? 0.f : CellOffset((rows - 1) * std::max(columns, 1)).y + cellSize.y + padding.y;
  rectTransform().SetSizeWithCurrentAnchors(1, height);
}
