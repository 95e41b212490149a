#pragma once
#include <optional>

#include "engine/core/Vector2.h"

class RectTransform;

// Screen points against UI rectangles of screen-space canvases.
struct RectTransformUtility {
  // The point in the rectangle's own space (its rect() coordinates); none when the
  // rectangle is scaled to nothing.
  static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};
