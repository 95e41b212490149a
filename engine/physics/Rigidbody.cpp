/*
 * Gives one simulated body its setters, forces and queries on top of a Bullet rigid body. While
 * the body is in a world, reads come from Bullet; otherwise they fall back to the stored
 * velocities or the transform. Bullet's origin sits at the centre of mass, so every conversion
 * between object position and body position goes through the rotated centre offset. Changes to
 * mass, kinematic state or centre of mass ask the world for a rebuild, pose changes teleport or
 * record a target, and forces go straight to the body.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Multiplies component by component: (3, 4, 5) with factor (1, 0, 1) gives (3, 0, 5).
btVector3 Masked(const btVector3& v, const btVector3& factor) { return v * factor; }
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
  if (world_) world_->Forget(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of 0 to mean a static body, so zero and negative input become a tiny
  // positive mass.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->Rebuild(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Cleared in both directions and before the rebuild, so the stored velocities carry no motion
  // across the switch.
  velocity_ = angularVelocity_ = Vector3::zero;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->Rebuild(*this);
}

Vector3 Rigidbody::velocity() const { return inWorld() ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  velocity_ = velocity;
  if (!inWorld() || isKinematic_) return;
  // Bullet's velocity setter does not apply the factor itself, so without the mask a locked axis
  // would start moving.
  body_->setLinearVelocity(Masked(ToBt(velocity), body_->getLinearFactor()));
  // A sleeping body is not integrated, so it must be woken for the new velocity to show.
  body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return inWorld() ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  // Limits the length and keeps the axis: with a maximum of 7, (0, 14, 0) becomes (0, 7, 0). A
  // negative maximum counts as 0.
  angularVelocity = Vector3::ClampMagnitude(angularVelocity, std::max(0.f, maxAngularVelocity));
  angularVelocity_ = angularVelocity;
  if (!inWorld() || isKinematic_) return;
  body_->setAngularVelocity(Masked(ToBt(angularVelocity), body_->getAngularFactor()));
  body_->activate(true);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->Rebuild(*this);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->Rebuild(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (inWorld()) return FromBt(body_->getWorldTransform().getOrigin());
  return transform().position() + transform().rotation() * centerOfMass_;
}

Vector3 Rigidbody::position() const {
  if (!inWorld()) return transform().position();
  // Undoes the centre offset: with centre (0, 1, 0), a half turn about z and a body origin of (0,
  // 5, 0), the object is at (0, 6, 0).
  return FromBt(body_->getWorldTransform().getOrigin()) - rotation() * centerOfMass_;
}

Quaternion Rigidbody::rotation() const {
  return inWorld() ? FromBt(body_->getWorldTransform().getRotation()).normalized() : transform().rotation();
}

void Rigidbody::SetPosition(Vector3 position) {
  const Quaternion r = rotation();
  transform().SetPosition(position);
  if (PhysicsWorld* world = PhysicsWorld::Find(); world && inWorld()) world->Teleport(*this, position, r);
}

void Rigidbody::SetRotation(Quaternion rotation) {
  // The teleport takes a whole pose, so the object's position is kept and the turn is about the
  // object's origin, not its centre of mass.
  const Vector3 p = position();
  transform().SetRotation(rotation);
  if (PhysicsWorld* world = PhysicsWorld::Find(); world && inWorld()) world->Teleport(*this, p, rotation.normalized());
}

void Rigidbody::MovePosition(Vector3 position) {
  if (!inWorld()) {
    transform().SetPosition(position);
    return;
  }
  // Only records the target; a second call before it is consumed replaces the first.
  hasMovePosition_ = true;
  movePosition_ = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
  if (!inWorld()) {
    transform().SetRotation(rotation);
    return;
  }
  hasMoveRotation_ = true;
  moveRotation_ = rotation.normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!inWorld() || isKinematic_) return;
  const btVector3 f = ToBt(force);
  // Forces accumulate until the step, while impulses change the velocity at once. Bullet divides
  // both by the mass, so the mass-independent modes multiply by it first: 3 m/s² on 2 kg is a
  // force of 6.
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(f * mass_);
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!inWorld() || isKinematic_) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // The torque that gives this angular acceleration (or change) whatever the inertia.
    const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
    // The inertia is diagonal only in the body's own frame, so the vector is turned into that
    // frame, divided per axis and turned back. An inverse of 0.5 and a wanted 3 give a torque of
    // 6; an axis with inverse 0 cannot turn and gets 0, which avoids a division by zero.
    const btVector3 inverse = body_->getInvInertiaDiagLocal();
    btVector3 local = basis.transpose() * t;
    for (int i = 0; i < 3; ++i) local[i] = inverse[i] > 0 ? local[i] / inverse[i] : 0;
    t = basis * local;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    body_->applyTorque(t);
  else
    body_->applyTorqueImpulse(t);
  body_->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!inWorld() || isKinematic_) return;
  // Bullet wants the lever arm from the centre of mass in world axes, not a world point.
  const btVector3 arm = ToBt(position) - body_->getWorldTransform().getOrigin();
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    body_->applyForce(f, arm);
  else
    body_->applyImpulse(f, arm);
  body_->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!inWorld() || isKinematic_) return;
  // The centre of mass is the starting candidate, so there is a point to push at even without
  // colliders; a collider replaces it only when strictly nearer.
  Vector3 nearest = worldCenterOfMass();
  float nearestDistance2 = (nearest - explosionPosition).sqrMagnitude();
  for (const Collider* c : children_) {
    if (c->childIndex_ < 0) continue;
    const Vector3 p = c->ClosestPoint(explosionPosition);
    const float d2 = (p - explosionPosition).sqrMagnitude();
    if (d2 < nearestDistance2) {
      nearest = p;
      nearestDistance2 = d2;
    }
  }
  const float distance = std::sqrt(nearestDistance2);
  if (explosionRadius > 0.f && distance > explosionRadius) return;
  // With radius 10 and distance 4 the factor is 0.6, so a force of 500 pushes with 300.
  const float falloff = explosionRadius > 0.f ? 1.f - distance / explosionRadius : 1.f;
  // The lowered source bends only the direction; range and falloff still use the real explosion
  // position.
  const Vector3 source = explosionPosition - Vector3::up * upwardsModifier;
  Vector3 direction = (nearest - source).normalized();
  // When the nearest point coincides with the source there is no direction to normalize, so the
  // push goes towards the centre of mass, and straight up if that coincides too.
  if (direction == Vector3::zero) direction = (worldCenterOfMass() - source).normalized();
  if (direction == Vector3::zero) direction = Vector3::up;
  AddForceAtPosition(direction * (explosionForce * falloff), nearest, mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Without a body the stored spin is ignored and every point gets the linear velocity.
  if (!inWorld()) return velocity_;
  return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::ClosestPointOnBounds(Vector3 point) const {
  // Returned unchanged when there are no colliders.
  Vector3 best = position();
  float bestDistance2 = std::numeric_limits<float>::infinity();
  for (const Collider* c : children_) {
    const Vector3 p = c->ClosestPointOnBounds(point);
    const float d2 = (p - point).sqrMagnitude();
    if (d2 < bestDistance2) {
      best = p;
      bestDistance2 = d2;
    }
  }
  return best;
}

bool Rigidbody::IsSleeping() const { return inWorld() && !isKinematic_ && !body_->isActive(); }

void Rigidbody::Sleep() {
  if (!inWorld() || isKinematic_) return;
  // Stopped first, so that a later wake-up does not resume the old motion.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (inWorld() && !isKinematic_) body_->activate(true);
}
