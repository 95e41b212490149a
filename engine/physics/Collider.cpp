/*
 * Ties a collider's life to the physics world: enabling adds it, disabling removes it, and a
 * changed shape is rebuilt there. Bounds and nearest points come from the built shape at the pose
 * the world gives it.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMath.h"

Collider::Collider() = default;
Collider::~Collider() {
  // Runs before the members are destroyed, so shape_ and object_ still exist here.
  if (world_) world_->Forget(*this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  // Held locally so that Add reaches the same world even if Remove clears world_.
  PhysicsWorld* world = world_;
  // A collider that turns into a trigger (or back) ends its touches and starts anew.
  if (world) world->Remove(*this);
  // Flipped between the two calls, so the collider leaves under its old role and joins under the
  // new one.
  isTrigger_ = trigger;
  if (world) world->Add(*this);
}

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  if (world_) world_->Rebuild(*this);
}

Bounds Collider::bounds() const {
  PhysicsWorld* world = world_;
  if (!world || !shape_) return Bounds(transform().position(), Vector3::zero);
  btVector3 min, max;
  shape_->getAabb(world->ShapeTransform(*this), min, max);
  Bounds b;
  b.SetMinMax(FromBt(min), FromBt(max));
  return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
  PhysicsWorld* world = world_;
  // Without a shape the answer is the object's position, not the query point.
  if (!world || !shape_) return transform().position();
  if (!isConvex()) return bounds().ClosestPoint(position);
  return FromBt(ClosestPointOnConvex(*shape_, world->ShapeTransform(*this), ToBt(position)));
}

Vector3 Collider::ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }
