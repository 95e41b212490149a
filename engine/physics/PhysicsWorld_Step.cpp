#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WorldPose.h"

namespace {
// Below these a transform counts as where the physics left it: reading a pose back
// through its parents rounds.
constexpr float kMoveTolerance2 = 1e-10f;
constexpr float kTurnTolerance = 1e-7f;
// Far deeper into a ground than a body at rest or landing sinks in a step.
constexpr float kDeepInGround = 0.1f;

bool SamePose(Vector3 p1, Quaternion q1, Vector3 p2, Quaternion q2) {
  return (p1 - p2).sqrMagnitude() <= kMoveTolerance2 && std::fabs(Quaternion::Dot(q1, q2)) >= 1.f - kTurnTolerance;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The newest change to a transform's place below `top`: its own or a parent's between them.
uint64_t PlaceVersionBelow(const Transform& t, const Transform& top) {
  uint64_t version = 0;
  for (const Transform* a = &t; a && a != &top; a = a->parent()) version = std::max(version, a->localVersion());
  return version;
}

bool SameScale(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

btVector3 FreezeMask(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasConstraint(c, x) ? 0.f : 1.f, HasConstraint(c, y) ? 0.f : 1.f, HasConstraint(c, z) ? 0.f : 1.f};
}
}  // namespace

void PhysicsWorld::SyncTransforms() {
  for (Rigidbody* body : bodies_) SyncBody(*body);
  Engine::Current().TakeMovedTransforms(moved_);
  for (Transform* moved : moved_) {
    bool taking = false;
    for (const auto& component : moved->gameObject().components())
      if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->world_) {
        taking = true;
        SyncCollider(*c);
      }
    // Its colliders have left (a soldier's far detail box put away): its moves are nothing to
    // the world until one comes back, which asks for them again.
    if (!taking) moved->SetReportsMoves(false);
  }
  synced_ = true;
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
  const Transform& top = rb.transform();
  const WorldPose pose = PoseOf(top);
  if (!SamePose(pose.position, pose.rotation, rb.knownPosition_, rb.knownRotation_))
    Teleport(rb, pose.position, pose.rotation);

  // A child whose place below the body is as it was keeps its place in the compound, however
  // the body moved.
  const bool rescaled = !SameScale(pose.scale, rb.syncedScale_);
  rb.syncedScale_ = pose.scale;
  const Quaternion toBody = Quaternion::Inverse(pose.rotation);
  bool childMoved = false, reshaped = false;
  std::vector<Collider*> moved;
  for (Collider* c : rb.children_) {
    const Transform& place = c->transform();
    const uint64_t placeVersion = PlaceVersionBelow(place, top);
    if (!rescaled && placeVersion == c->syncedPlaceVersion_) continue;
    c->syncedPlaceVersion_ = placeVersion;
    const WorldPose child = PoseOf(place);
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

const MeshCollider* PhysicsWorld::GroundOf(const btCollisionObject& object) {
  if (object.getUserIndex() != kColliderObject) return nullptr;
  const auto* mesh = dynamic_cast<const MeshCollider*>(static_cast<const Collider*>(object.getUserPointer()));
  return mesh && mesh->solidBelow && !mesh->isTrigger() ? mesh : nullptr;
}

// A body meets a ground from underneath when a contact pushes it down: over a ground, which
// has no overhangs, that happens only once its middle has gone past the surface. A body
// pressed deep into it (a soldier under a tank) is on the way there. A body that fell further
// in the step than its inscribed radius may have passed its middle through the surface between
// two contacts, so its path is checked. Only those few bodies look for the surface.
void PhysicsWorld::LiftBodiesUnderGround() {
  btDispatcher& dispatcher = *world_->getDispatcher();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* first = manifold->getBody0();
    const bool bodyFirst = first->getUserIndex() == kBodyObject;
    const btCollisionObject* bodyObject = bodyFirst ? first : manifold->getBody1();
    const btCollisionObject* other = bodyFirst ? manifold->getBody1() : first;
    if (bodyObject->getUserIndex() != kBodyObject || other->getUserIndex() != kColliderObject) continue;
    if (bodyObject->isStaticOrKinematicObject()) continue;
    bool under = false;
    for (int i = 0; i < manifold->getNumContacts() && !under; ++i) {
      const btManifoldPoint& contact = manifold->getContactPoint(i);
      // The normal points toward the first object, which the contact pushes along it.
      const float push = contact.m_normalWorldOnB.y() * (bodyFirst ? 1.f : -1.f);
      // The depth where the step left the two, not where it found them: a body pressed by a
      // far heavier one is driven into the ground by the step itself.
      const float depth = (first->getWorldTransform() * contact.m_localPointA -
                           manifold->getBody1()->getWorldTransform() * contact.m_localPointB)
                              .dot(contact.m_normalWorldOnB);
      under = depth < -kDeepInGround || (depth < 0.f && push < 0.f);
    }
    if (!under || !GroundOf(*other)) continue;
    btRigidBody& pressed = *btRigidBody::upcast(const_cast<btCollisionObject*>(bodyObject));
    if (const float lift = LiftOntoGround(pressed, *other); lift > 0.f) RaiseBodiesOnTop(pressed, lift);
  }

  struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const btVector3& from, const btVector3& to, const PhysicsWorld& world, int layer)
        : ClosestRayResultCallback(from, to), world(world), layer(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const MeshCollider* ground = GroundOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return ground && world.LayersCollide(layer, ground->gameObject().layer);
    }
    const PhysicsWorld& world;
    int layer;
  };
  for (Rigidbody* rb : bodies_) {
    if (rb->isKinematic_ || rb->ccdRadius_ <= 0.f) continue;
    btRigidBody& body = *rb->body_;
    const btVector3 from = ToBt(rb->preStepCenter_), to = body.getWorldTransform().getOrigin();
    if (from.y() - to.y() <= rb->ccdRadius_) continue;
    GroundRay crossing(from, to, *this, rb->gameObject().layer);
    world_->rayTest(from, to, crossing);
    if (crossing.hasHit()) LiftOntoGround(body, *crossing.m_collisionObject);
  }
}

// Sets the body's lowest point on the ground's surface under its centre, and takes away the
// fall it had; how far it rose.
float PhysicsWorld::LiftOntoGround(btRigidBody& body, const btCollisionObject& ground) {
  btVector3 groundMin, groundMax, bodyMin, bodyMax;
  ground.getCollisionShape()->getAabb(ground.getWorldTransform(), groundMin, groundMax);
  btTransform pose = body.getWorldTransform();
  const btVector3 from(pose.getOrigin().x(), groundMax.y() + 1.f, pose.getOrigin().z());
  const btVector3 to(from.x(), groundMin.y() - 1.f, from.z());
  btCollisionWorld::ClosestRayResultCallback surface(from, to);
  btTransform rayFrom, rayTo;
  rayFrom.setIdentity();
  rayFrom.setOrigin(from);
  rayTo.setIdentity();
  rayTo.setOrigin(to);
  btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&ground), ground.getCollisionShape(),
                                  ground.getWorldTransform(), surface);
  if (!surface.hasHit()) return 0.f;
  body.getCollisionShape()->getAabb(pose, bodyMin, bodyMax);
  const float lift = surface.m_hitPointWorld.y() - bodyMin.y();
  if (lift <= 0.f) return 0.f;
  Raise(body, lift);
  return lift;
}

// The bodies that a lifted body carries go up with it: one far heavier than the body (a tank
// resting on a soldier) drives it down into the ground in every step, and lifting it alone
// would leave it inside the heavy one, which settles through it.
void PhysicsWorld::RaiseBodiesOnTop(const btRigidBody& body, float lift) {
  btDispatcher& dispatcher = *world_->getDispatcher();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const bool bodyFirst = manifold->getBody0() == &body;
    if (!bodyFirst && manifold->getBody1() != &body) continue;
    const btCollisionObject* other = bodyFirst ? manifold->getBody1() : manifold->getBody0();
    if (other->getUserIndex() != kBodyObject || other->isStaticOrKinematicObject()) continue;
    bool onTop = false;
    for (int i = 0; i < manifold->getNumContacts() && !onTop; ++i)
      onTop = manifold->getContactPoint(i).m_normalWorldOnB.y() * (bodyFirst ? 1.f : -1.f) < 0.f;
    if (onTop) Raise(*btRigidBody::upcast(const_cast<btCollisionObject*>(other)), lift);
  }
}

void PhysicsWorld::Raise(btRigidBody& body, float lift) {
  btTransform pose = body.getWorldTransform();
  pose.getOrigin().setY(pose.getOrigin().y() + lift);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  const btVector3 velocity = body.getLinearVelocity();
  body.setLinearVelocity({velocity.x(), std::max(velocity.y(), 0.f), velocity.z()});
  body.activate(true);
  world_->updateSingleAabb(&body);
}

void PhysicsWorld::FinishStep() {
  // What Bullet's own pass over every object would do, over the bodies alone: only they moved
  // in the step, and a map holds thousands of colliders at rest.
  for (Rigidbody* rb : bodies_)
    if (rb->body_->isActive()) world_->updateSingleAabb(rb->body_.get());
  synced_ = true;  // the step itself moved only the bodies
  SweepFastBodies();
  LiftBodiesUnderGround();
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
