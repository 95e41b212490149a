/*
 * Turns a centre and full edge lengths into a Bullet box; a setter that really changes either has
 * the shape rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"

void BoxCollider::SetCenter(Vector3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
  const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  // Bullet takes half extents, so size 2 at scale 3 gives 3; the floor keeps a zero-sized edge
  // from vanishing.
  constexpr float kThinnest = 1e-4f;
  return std::make_unique<btBoxShape>(btVector3(std::max(std::fabs(half.x), kThinnest),
                                                std::max(std::fabs(half.y), kThinnest),
                                                std::max(std::fabs(half.z), kThinnest)));
}
