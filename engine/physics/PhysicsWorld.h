#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

class Collider;
class MeshCollider;
class PhysicsBakeJob;
class Rigidbody;
class Transform;
class WheelCollider;

// One peer's physics world on Bullet. Each fixed step it brings the bodies up to their
// transforms, steps Bullet by Time::fixedDeltaTime, writes the bodies back to their
// transforms and then calls the contact callbacks: enter once, stay every step, exit once
// (also when a collider is disabled or destroyed, at that moment). Callbacks reach the
// components of both colliders' objects and of their rigid bodies' objects, live ones
// only (a disabled component still hears them).
class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  // The calling peer's world, made on first use.
  static PhysicsWorld& Current();
  // Null when the calling peer has none yet.
  static PhysicsWorld* Find();

  void OnInput() override;
  void OnFixedStep() override;
  void OnRender() override;
  void OnShutdown() override;

  Vector3 gravity{0.f, -9.81f, 0.f};
  bool queriesHitTriggers = true;
  bool queriesHitBackfaces = false;
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool LayersCollide(int layer1, int layer2) const;
  uint32_t CollisionMask(int layer) const;

  struct QueryFilter {
    uint32_t mask = Physics::DefaultRaycastLayers;
    bool hitTriggers = true;
    const Rigidbody* ignoreBody = nullptr;
  };
  QueryFilter Filter(uint32_t mask, QueryTriggerInteraction triggers) const;
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, const QueryFilter& filter,
                  RaycastHit* hit);
  // Stops at the first hit when `results` is empty and returns 1 for it.
  int OverlapSphere(Vector3 center, float radius, const QueryFilter& filter, std::span<Collider*> results);
  void SyncTransforms();
  // Fixed steps that ran the simulation; a quiet one, where nothing can move, only tests
  // the touching pairs.
  int64_t simulatedSteps() const { return simulatedSteps_; }

  // Membership, called by the components.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Rebuild(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Rebuild(Rigidbody& body);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);
  void Add(PhysicsBakeJob& job);
  void Remove(PhysicsBakeJob& job);

  // For the components' own queries.
  btTransform ShapeTransform(const Collider& collider) const;
  bool Touches(const Collider& collider, const btVector3& center, float radius) const;
  void Teleport(Rigidbody& body, Vector3 position, Quaternion rotation);
  // Body transform of an object pose.
  static btTransform BodyTransform(const Rigidbody& body, Vector3 position, Quaternion rotation);

 private:
  // What a Bullet object's user index says it stands for.
  static constexpr int kColliderObject = 1;
  static constexpr int kBodyObject = 2;
  class Dispatcher;
  class DynamicsWorld;
  struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  struct Touch {
    uint64_t keyA = 0, keyB = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    uint32_t firstPoint = 0, pointCount = 0;
    bool operator<(const Touch& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
  };
  struct TouchPoint {
    Vector3 point;
    Vector3 normal;  // toward the pair's first collider
    float separation = 0.f;
  };
  struct GatheredPoint {
    Touch touch;
    uint32_t order = 0;
    TouchPoint point;
  };
  enum class Phase { Enter, Stay, Exit };
  struct TouchEvent {
    Phase phase;
    Touch touch;
  };

  // Membership.
  friend class Collider;
  friend class Rigidbody;
  void Unlist(Collider& collider);
  std::vector<Collider*> Unlist(Rigidbody& body);
  void Forget(Collider& collider);
  void Forget(Rigidbody& body);
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void CreateStandalone(Collider& collider);
  void UpdateMoveReports(Transform& transform) const;
  bool BuildShape(Collider& collider, Vector3 scale);
  Rigidbody* FindBody(const Collider& collider) const;
  void RebuildBody(Rigidbody& body);
  void ReaddBody(Rigidbody& body);
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  bool MayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  static uint32_t ChildLayers(const Rigidbody& body);
  uint32_t LayerBits(const btCollisionObject* object) const;
  Collider* Resolve(const btCollisionObject* object, int childIndex) const;

  // The step.
  void SyncBody(Rigidbody& body);
  void SyncCollider(Collider& collider);
  bool Quiet() const;
  void PrepareStep(float dt);
  void SimulateWheels(float dt);
  void SweepFastBodies();
  static const MeshCollider* GroundOf(const btCollisionObject& object);
  void LiftBodiesUnderGround();
  float LiftOntoGround(btRigidBody& body, const btCollisionObject& ground);
  void RaiseBodiesOnTop(const btRigidBody& body, float lift);
  void Raise(btRigidBody& body, float lift);
  void FinishStep();

  // Contacts.
  void GatherTouches();
  void DispatchTouches();
  // `removed` has left the world already; its callbacks still reach `removedBody`'s object.
  void Deliver(Phase phase, const Touch& touch, std::span<const TouchPoint> points, Collision& scratch,
               const Collider* removed = nullptr, const Rigidbody* removedBody = nullptr);
  void DeliverSide(Phase phase, bool trigger, Collider& self, Collider& other, const Rigidbody* selfBody,
                   std::span<const TouchPoint> points, float normalSign, Collision& scratch);
  void ExitTouchesOf(const Collider& collider, const Rigidbody* formerBody);
  bool Tracked(const Touch& touch) const;

  // Queries.
  void EnsureSynced() {
    if (!synced_) SyncTransforms();
  }
  bool Accepts(const Collider& collider, const QueryFilter& filter) const;
  bool ObjectMayMatch(const btCollisionObject* object, const QueryFilter& filter) const;
  void FillHit(Collider& collider, Vector3 point, Vector3 direction, float distance, const btVector3& normal,
               int triangleIndex, RaycastHit& hit) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  PairFilter pairFilter_;

  std::array<uint32_t, 32> collisionMatrix_;
  std::vector<Collider*> colliders_;
  // The transforms moved since the last sync, so that colliders at rest cost it nothing.
  std::vector<Transform*> moved_;
  std::vector<Rigidbody*> bodies_;
  std::vector<WheelCollider*> wheels_;
  std::vector<PhysicsBakeJob*> jobs_;
  uint64_t nextSerial_ = 0;
  bool synced_ = false;
  // Something was added, removed, reshaped or moved since the last step.
  bool changed_ = true;
  int64_t simulatedSteps_ = 0;
  bool shuttingDown_ = false;

  std::vector<Touch> touches_;  // sorted, as of the last step
  std::vector<Touch> gathered_;
  std::vector<GatheredPoint> gatheredPoints_;
  std::vector<TouchPoint> points_;  // of touches_, grouped by touch
  std::vector<TouchEvent> events_;
  Collision scratch_;
};
