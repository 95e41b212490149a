/*
 * Takes a screen point into a rectangle's own space through its Transform and tests it there, so
 * rotation and scale are accounted for.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                              Vector2 screenPoint) {
  rect.Sync();
  const Matrix4x4 toWorld = rect.transform().localToWorldMatrix();
  // Scaled to 0 along an axis, the matrix has no inverse; the containment test then answers false.
  if (toWorld.determinant() == 0.f) return std::nullopt;
  const Vector3 local = toWorld.inverse().MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0.f});
  return Vector2(local.x, local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
  return local && rect.rect().Contains(*local);
}
