/*
 * Holds a sphere's centre and radius, calls ShapeChanged when a setter really changes one, and
 * builds the Bullet sphere on request.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

void SphereCollider::SetCenter(Vector3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
  const float largest = std::max({scale.x, scale.y, scale.z});
  // A radius of -0.5 at scale (1,2,3) gives 1.5; the floor keeps a zero radius or scale from
  // making an empty sphere.
  return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * largest, 1e-4f));
}
