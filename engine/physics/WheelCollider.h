#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/WheelFrictionCurve.h"

class Collider;
class PhysicsWorld;
class Rigidbody;

// The suspension's spring (N/m), damper (N·s/m) and rest point: targetPosition 1 rests
// fully extended, 0 fully compressed.
struct JointSpring {
  float spring = 35000.f;
  float damper = 4500.f;
  float targetPosition = 0.5f;
};

// Where a wheel touches the ground. `force` is the suspension's push in newtons; forward
// slip is (ground speed - tyre speed) / max(|ground speed|, 1 m/s) along the rolling
// direction (positive while braking, negative while spinning up), sideways slip the
// sideways ground speed over the same measure.
struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.f;
  float forwardSlip = 0.f;
  float sidewaysSlip = 0.f;
  Collider* collider = nullptr;
};

// A wheel of the nearest rigid body above it, simulated by a ray: each physics step a ray
// from the wheel's centre (`center` in the object's frame) runs down the object's up axis
// for suspensionDistance + radius. On the ground the suspension pushes the body with
// sprungMass x gravity + spring x (compression - rest compression) + damper x compression
// speed, where sprungMass is the body's mass shared among its wheels, so a level body at
// rest sits at the target position. The tyre then grips the ground along its rolling and
// sideways directions up to its friction curves times the suspension force; motor torque
// spins the wheel, brake torque stops it, and the ground's grip turns the wheel's spin into
// thrust on the body. The wheel turns by steerAngle degrees about the object's up axis.
class WheelCollider : public Component {
 public:
  ~WheelCollider() override;
  float mass = 20.f;
  float radius = 0.5f;
  float wheelDampingRate = 0.25f;
  float suspensionDistance = 0.3f;
  // Up from the contact point, where the wheel's forces push the body.
  float forceAppPointDistance = 0.f;
  Vector3 center;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.f, 0.5f, 0.75f, 1.f};
  // Newton-metres; positive drives forward.
  float motorTorque = 0.f;
  float brakeTorque = 0.f;
  // Degrees, positive to the right.
  float steerAngle = 0.f;

  bool isGrounded() const { return grounded_; }
  // Revolutions per minute, positive rolling forward.
  float rpm() const;
  float sprungMass() const { return sprungMass_; }
  // False in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre and rotation (steer and spin) for drawing it.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // The ray of this step; returns the wheel's body when it has one.
  Rigidbody* Probe(PhysicsWorld& world);
  void Drive(float dt, int wheelsOnBody, int groundedOnBody, Vector3 gravity);

  Rigidbody* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool grounded_ = false;
  float compression_ = 0.f;
  float previousCompression_ = 0.f;
  bool wasGrounded_ = false;
  float angularVelocity_ = 0.f;
  float spinDegrees_ = 0.f;
  float sprungMass_ = 0.f;
  WheelHit hit_;
  Ref<Collider> hitCollider_;
};
