#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class btCompoundShape;
class btRigidBody;
class Collider;
class PhysicsWorld;
class WheelCollider;

enum class ForceMode {
  Force,           // newtons, over the step
  Acceleration,    // m/s², over the step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Which world axes the body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// Discrete tests contacts once a step; the continuous modes also sweep the sphere inside
// the body along each step's motion and stop it at the first collider in the way, so that
// a fast body (a bullet) cannot pass through a thin wall between two steps.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// How the transform shows the body between two steps: at its last step, between its last
// two steps, or projected ahead along its velocity.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// A simulated body: the object's transform follows it after every physics step, and a
// transform moved by other code moves the body before the next one (a teleport that
// keeps the velocity). A kinematic body is moved only by its transform or by
// MovePosition/MoveRotation, which give it the velocity of the move, and pushes others.
// The colliders of the object and of its children without their own body make up its
// shape.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Linear damping per second: the velocity is divided by (1 + drag x step) each step.
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Radians per second.
  float maxAngularVelocity = 7.f;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);

  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 angularVelocity);
  // In the object's frame (rotated with it, not scaled). Until set, the volume-weighted
  // centre of the colliders.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // The object's pose as the body has it.
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports body and transform at once.
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  // Moves the body there during the next step, sweeping what lies in the way.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition`, applied at the point of the body's colliders
  // nearest to it: full force there, falling linearly to nothing at `explosionRadius`
  // (a radius of 0 pushes with full force at any distance). The push seems to come from
  // `upwardsModifier` metres below the centre, which lifts what it hits.
  void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  Vector3 ClosestPointOnBounds(Vector3 position) const;
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;
  bool inWorld() const { return world_ && body_ != nullptr; }

  float mass_ = 1.f;
  bool isKinematic_ = false;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 centerOfMass_;
  bool customCenterOfMass_ = false;

  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  // The world it takes part in; it leaves that world when freed, in whatever state.
  PhysicsWorld* world_ = nullptr;
  size_t worldSlot_ = 0;
  // Compound children in compound order, and the standalone colliders that follow the body.
  std::vector<Collider*> children_;
  std::vector<Collider*> followers_;
  // The layers of its compound's children, as the current step began.
  uint32_t childLayers_ = 0;
  int wheelCount_ = 0;
  int groundedWheels_ = 0;

  // The object pose the body last agreed with its transform.
  Vector3 knownPosition_;
  Quaternion knownRotation_;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  // Poses at the last two steps, for interpolation.
  Vector3 previousPosition_, currentPosition_;
  Quaternion previousRotation_, currentRotation_;
  Vector3 preStepVelocity_;
  Vector3 preStepCenter_;
  float ccdRadius_ = 0.f;
  // The world scale its compound's children were last placed at.
  Vector3 syncedScale_;
};
