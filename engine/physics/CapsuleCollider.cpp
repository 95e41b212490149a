/*
 * Builds a Bullet capsule from a radius, a tip-to-tip height and an axis, rebuilding it when a
 * setter changes a value.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

void CapsuleCollider::SetCenter(Vector3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamped before the comparison, so 7 on a z capsule changes nothing.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
  const float along = scale[direction_];
  // The modulo picks the two other axes. With the default sizes and scale (1, 3, 2), along is 3,
  // across 2, radius 1 and the distance between cap centres 6 - 2 = 4.
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float radius = std::max(std::fabs(radius_) * across, 1e-4f);
  // Bullet's height is the distance between the two cap centres.
  const float between = std::max(0.f, std::fabs(height_) * along - 2.f * radius);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, between);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, between);
    default:
      return std::make_unique<btCapsuleShape>(radius, between);
  }
}
