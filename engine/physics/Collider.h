#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionObject;
class btCollisionShape;
class PhysicsWorld;
class Rigidbody;

// The shape of an object for contacts and queries; it takes part while enabled on an
// active object. A collider belongs to the nearest rigid body on its object or an
// ancestor (looked up when either is enabled): solid box, sphere, capsule and convex
// colliders join that body's compound shape and move with it; triggers and non-convex
// meshes follow the object without pushing the body. Without a body the collider is
// static, but moving its object moves it. Every shape follows its object's scale.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Read when two colliders start touching.
  PhysicMaterial material;

  // While enabled.
  Rigidbody* attachedRigidbody() const { return body_; }
  // World bounds; empty at the object's position while the collider takes no part.
  Bounds bounds() const;
  // The point of the collider nearest to `position`, `position` itself when inside. A
  // non-convex mesh answers with its bounds.
  Vector3 ClosestPoint(Vector3 position) const;
  Vector3 ClosestPointOnBounds(Vector3 position) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // The shape at this world scale (absolute), centred on the collider's centre; nullptr
  // when there is nothing to collide with yet.
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
  // In the object's local space, scaled with it.
  virtual Vector3 shapeCenter() const { return Vector3::zero; }
  virtual bool isConvex() const { return true; }
  // The shape is rebuilt at once.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  bool isTrigger_ = false;
  std::unique_ptr<btCollisionShape> shape_;
  // Only for a collider that is not part of a body's compound shape.
  std::unique_ptr<btCollisionObject> object_;
  Rigidbody* body_ = nullptr;
  int childIndex_ = -1;
  // The world it takes part in; it leaves that world when freed, in whatever state.
  PhysicsWorld* world_ = nullptr;
  bool shapeDirty_ = true;
  Vector3 builtScale_;
  // Where the world last put the shape: in world space for a standalone collider, in the
  // body's frame for a compound child.
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
  uint64_t lineage_ = 0;
  // The transform's pose version that the synced pose was read at.
  uint64_t syncedPoseVersion_ = UINT64_MAX;
  // A compound child's: the place version below its body that the synced pose was read at.
  uint64_t syncedPlaceVersion_ = UINT64_MAX;
  uint64_t serial_ = 0;
  size_t worldSlot_ = 0;
};
