#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WorldPose.h"

namespace {
// Below these a transform counts as where the physics left it: reading a pose back
// through its parents rounds.
constexpr float kMoveTolerance2 = 1e-10f;
constexpr float kTurnTolerance = 1e-7f;

bool SamePose(Vector3 p1, Quaternion q1, Vector3 p2, Quaternion q2) {
  return (p1 - p2).sqrMagnitude() <= kMoveTolerance2 && std::fabs(Quaternion::Dot(q1, q2)) >= 1.f - kTurnTolerance;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

btVector3 FreezeMask(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasConstraint(c, x) ? 0.f : 1.f, HasConstraint(c, y) ? 0.f : 1.f, HasConstraint(c, z) ? 0.f : 1.f};
}
}  // namespace

void PhysicsWorld::SyncTransforms() {
  for (Rigidbody* body : bodies_) SyncBody(*body);
  Engine::Current().TakeMovedTransforms(moved_);
  for (Transform* moved : moved_)
    for (const auto& component : moved->gameObject().components())
      if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->world_) SyncCollider(*c);
  synced_ = true;
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
  const WorldPose pose = PoseOf(rb.transform());
  if (!SamePose(pose.position, pose.rotation, rb.knownPosition_, rb.knownRotation_))
    Teleport(rb, pose.position, pose.rotation);

  const Quaternion toBody = Quaternion::Inverse(pose.rotation);
  bool childMoved = false, reshaped = false;
  std::vector<Collider*> moved;
  for (Collider* c : rb.children_) {
    const WorldPose child = PoseOf(c->transform());
    if (child.lineage != c->lineage_) {
      c->lineage_ = child.lineage;
      if (FindBody(*c) != &rb) {
        moved.push_back(c);
        continue;
      }
    }
    if (c->childIndex_ < 0) continue;
    if (Abs(child.scale) != c->builtScale_) {
      reshaped = true;
      continue;
    }
    const Vector3 center = child.position + child.rotation * Vector3::Scale(child.scale, c->shapeCenter());
    const Vector3 local = toBody * (center - pose.position);
    const Quaternion localRotation = toBody * child.rotation;
    if (SamePose(local, localRotation, c->syncedPosition_, c->syncedRotation_)) continue;
    c->syncedPosition_ = local;
    c->syncedRotation_ = localRotation;
    rb.compound_->updateChildTransform(c->childIndex_, ToBt(local - rb.centerOfMass_, localRotation), false);
    childMoved = true;
  }
  // Children handed to another parent find their new place.
  for (Collider* c : moved) {
    Detach(*c);
    Attach(*c);
  }
  if (reshaped) {
    RebuildBody(rb);
  } else if (childMoved) {
    changed_ = true;
    rb.compound_->recalculateLocalAabb();
    world_->updateSingleAabb(rb.body_.get());
  }
}

void PhysicsWorld::SyncCollider(Collider& c) {
  if (c.body_ && !c.object_) return;  // a compound child: its body saw to it
  // A collider whose transform has not moved since it was synced stays where it is.
  const uint64_t version = c.transform().poseVersion();
  if (c.object_ && version == c.syncedPoseVersion_) return;
  const WorldPose pose = PoseOf(c.transform());
  if (pose.lineage != c.lineage_) {
    c.lineage_ = pose.lineage;
    // A collider left without a place (its body went while its tree was being
    // destroyed) finds one again once it is moved out of that tree.
    if (FindBody(c) != c.body_ || (!c.body_ && !c.object_)) {
      Detach(c);
      Attach(c);
      return;
    }
  }
  if (!c.object_) return;
  if (Abs(pose.scale) != c.builtScale_) {
    Rebuild(c);
    return;
  }
  const Vector3 center = pose.position + pose.rotation * Vector3::Scale(pose.scale, c.shapeCenter());
  c.syncedPoseVersion_ = version;
  if (SamePose(center, pose.rotation, c.syncedPosition_, c.syncedRotation_)) return;
  c.syncedPosition_ = center;
  c.syncedRotation_ = pose.rotation;
  c.object_->setWorldTransform(ToBt(center, pose.rotation));
  c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
  world_->updateSingleAabb(c.object_.get());
  changed_ = true;
}

// No body can move this step and nothing in the world changed since the last one: no
// wheel, every dynamic body asleep, every kinematic one still, with no move asked for.
bool PhysicsWorld::Quiet() const {
  if (changed_ || !wheels_.empty()) return false;
  for (const Rigidbody* rb : bodies_) {
    const btRigidBody& body = *rb->body_;
    if (!rb->isKinematic_ ? body.isActive()
                          : rb->hasMovePosition_ || rb->hasMoveRotation_ || !body.getLinearVelocity().isZero() ||
                                !body.getAngularVelocity().isZero())
      return false;
  }
  return true;
}

void PhysicsWorld::PrepareStep(float dt) {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    rb->preStepVelocity_ = FromBt(body.getLinearVelocity());
    rb->preStepCenter_ = FromBt(body.getWorldTransform().getOrigin());
    const bool moving = rb->hasMovePosition_ || rb->hasMoveRotation_;
    const Vector3 position = rb->hasMovePosition_ ? rb->movePosition_ : rb->knownPosition_;
    const Quaternion rotation = rb->hasMoveRotation_ ? rb->moveRotation_ : rb->knownRotation_;
    if (rb->isKinematic_) {
      // Only the world transform: the step derives the body's velocity from the move.
      if (moving) body.setWorldTransform(BodyTransform(*rb, position, rotation));
      continue;
    }
    if (moving) {
      // The half not moved stays where the last step left it: between steps an interpolated
      // body's known pose is the one shown, which lags behind.
      const btVector3 velocity = body.getLinearVelocity();
      Teleport(*rb, rb->hasMovePosition_ ? position : rb->currentPosition_,
               rb->hasMoveRotation_ ? rotation : rb->currentRotation_);
      body.setLinearVelocity(velocity);
      rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
      rb->preStepCenter_ = FromBt(body.getWorldTransform().getOrigin());
    }
    body.setGravity(rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    body.setLinearFactor(FreezeMask(rb->constraints, RigidbodyConstraints::FreezePositionX,
                                    RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
    body.setAngularFactor(FreezeMask(rb->constraints, RigidbodyConstraints::FreezeRotationX,
                                     RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
    if (body.isActive()) {
      body.setLinearVelocity(body.getLinearVelocity() / (1.f + rb->drag * dt));
      body.setAngularVelocity(body.getAngularVelocity() / (1.f + rb->angularDrag * dt));
    }
  }
  SimulateWheels(dt);
}

void PhysicsWorld::SimulateWheels(float dt) {
  for (Rigidbody* rb : bodies_) rb->wheelCount_ = rb->groundedWheels_ = 0;
  for (WheelCollider* wheel : wheels_)
    if (Rigidbody* body = wheel->Probe(*this)) {
      ++body->wheelCount_;
      if (wheel->isGrounded()) ++body->groundedWheels_;
    }
  for (WheelCollider* wheel : wheels_) {
    const Rigidbody* body = wheel->body_;
    wheel->Drive(dt, body ? body->wheelCount_ : 0, body ? body->groundedWheels_ : 0, gravity);
  }
}

// Bullet sweeps only convex shapes and ours are compounds, so fast bodies are swept here:
// the body's inscribed sphere from where the step began to where it ended, stopping at the
// first collider in the way; the next step then meets it as a contact.
void PhysicsWorld::SweepFastBodies() {
  for (Rigidbody* rb : bodies_) {
    if (rb->isKinematic_ || rb->collisionDetectionMode == CollisionDetectionMode::Discrete || rb->ccdRadius_ <= 0.f)
      continue;
    btRigidBody& body = *rb->body_;
    const Vector3 to = FromBt(body.getWorldTransform().getOrigin());
    const Vector3 motion = to - rb->preStepCenter_;
    if (motion.sqrMagnitude() <= rb->ccdRadius_ * rb->ccdRadius_) continue;
    QueryFilter filter;
    filter.mask = CollisionMask(rb->gameObject().layer);
    filter.hitTriggers = false;
    filter.ignoreBody = rb;
    RaycastHit hit;
    if (!SphereCast(rb->preStepCenter_, rb->ccdRadius_, motion, motion.magnitude(), filter, &hit)) continue;
    btTransform stopped = body.getWorldTransform();
    stopped.setOrigin(ToBt(rb->preStepCenter_ + motion.normalized() * hit.distance));
    body.setWorldTransform(stopped);
    body.setInterpolationWorldTransform(stopped);
    world_->updateSingleAabb(&body);
  }
}

void PhysicsWorld::FinishStep() {
  world_->updateAabbs();
  synced_ = true;  // the step itself moved only the bodies
  SweepFastBodies();
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    rb->previousPosition_ = rb->currentPosition_;
    rb->previousRotation_ = rb->currentRotation_;
    if (rb->isKinematic_) {
      if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
        if (rb->hasMovePosition_) rb->knownPosition_ = rb->movePosition_;
        if (rb->hasMoveRotation_) rb->knownRotation_ = rb->moveRotation_;
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        rb->transform().SetPositionAndRotation(rb->knownPosition_, rb->knownRotation_);
      }
    } else if (body.isActive() || rb->interpolation != RigidbodyInterpolation::None) {
      const btVector3 spin = body.getAngularVelocity();
      const float limit = std::max(0.f, rb->maxAngularVelocity);
      if (spin.length2() > limit * limit) body.setAngularVelocity(spin * (limit / spin.length()));
      const Quaternion rotation = FromBt(body.getWorldTransform().getRotation()).normalized();
      const Vector3 position = FromBt(body.getWorldTransform().getOrigin()) - rotation * rb->centerOfMass_;
      rb->transform().SetPositionAndRotation(position, rotation);
      const WorldPose written = PoseOf(rb->transform());
      rb->knownPosition_ = written.position;
      rb->knownRotation_ = written.rotation;
    }
    rb->currentPosition_ = rb->knownPosition_;
    rb->currentRotation_ = rb->knownRotation_;
  }
  synced_ = false;
}

void PhysicsWorld::OnRender() {
  const float dt = Time::fixedDeltaTime;
  if (dt <= 0.f) return;
  const float ahead = std::clamp(Time::time - Time::fixedTime, 0.f, dt);
  for (Rigidbody* rb : bodies_) {
    if (rb->interpolation == RigidbodyInterpolation::None || rb->isKinematic_ || !rb->body_->isActive()) continue;
    Vector3 position = rb->currentPosition_;
    Quaternion rotation = rb->currentRotation_;
    if (rb->interpolation == RigidbodyInterpolation::Interpolate) {
      position = Vector3::Lerp(rb->previousPosition_, rb->currentPosition_, ahead / dt);
      rotation = Quaternion::Slerp(rb->previousRotation_, rb->currentRotation_, ahead / dt);
    } else {
      position += FromBt(rb->body_->getLinearVelocity()) * ahead;
    }
    rb->transform().SetPositionAndRotation(position, rotation);
    const WorldPose written = PoseOf(rb->transform());
    rb->knownPosition_ = written.position;
    rb->knownRotation_ = written.rotation;
  }
}
