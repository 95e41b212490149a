/*
 * Simulates a wheel in two phases of a physics step. Probe must run first: it finds the body,
 * casts the suspension ray and stores contact and compression. Drive then turns that state into
 * suspension force, tyre impulses and wheel spin, and applies the forces to the body and to the
 * ground under it. GetGroundHit and GetWorldPose read what the two left behind, and OnDisable
 * clears the contact and the body.
 */
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

WheelCollider::~WheelCollider() {
  if (world_) world_->Remove(*this);
}

void WheelCollider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void WheelCollider::OnDisable() {
  if (world_) world_->Remove(*this);
  // Probe copies grounded_ into wasGrounded_, so clearing it makes the first step after enabling
  // again use a compression speed of zero, not a jump from the old compression.
  grounded_ = wasGrounded_ = false;
  body_ = nullptr;
  hitCollider_.Reset();
}

float WheelCollider::rpm() const { return angularVelocity_ * 60.f / (2.f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  // Probe and Drive leave the collider in hit_ unset; the pointer is taken from the Ref at the
  // time of the call.
  hit.collider = hitCollider_.get();
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  // The ray also covers the radius, so compression can exceed the suspension's travel: a hit at
  // 0.1 with 0.3 + 0.5 gives 0.7, drawn as 0.3. In the air it is 0 and the wheel hangs fully
  // extended.
  const float travel = std::clamp(compression_, 0.f, suspensionDistance);
  position = t.TransformPoint(center) - t.up() * (suspensionDistance - travel);
  // The spin about the axle applies first, then the steering, then the object's rotation, so the
  // axle turns with the steering.
  rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up) *
             Quaternion::AngleAxis(spinDegrees_, Vector3::right);
}

Rigidbody* WheelCollider::Probe(PhysicsWorld& world) {
  body_ = GetComponentInParent<Rigidbody>();
  if (body_ && !body_->world_) body_ = nullptr;
  // Both values must be saved before the ray below overwrites them; Drive derives the compression
  // speed from the pair.
  wasGrounded_ = grounded_;
  previousCompression_ = compression_;

  PhysicsWorld::QueryFilter filter;
  filter.mask = world.CollisionMask(gameObject().layer);
  filter.hitTriggers = false;
  filter.ignoreBody = body_;
  const Transform& t = transform();
  RaycastHit hit;
  grounded_ = world.Raycast(t.TransformPoint(center), -t.up(), suspensionDistance + radius, filter, &hit);
  if (grounded_) {
    compression_ = suspensionDistance + radius - hit.distance;
    hit_.point = hit.point;
    hit_.normal = hit.normal;
    hitCollider_ = hit.collider;
  } else {
    compression_ = 0.f;
    hit_ = WheelHit();
    hitCollider_.Reset();
  }
  return body_;
}

void WheelCollider::Drive(float dt, int wheelsOnBody, int groundedOnBody, Vector3 gravity) {
  // The inertia of a solid disc, 2.5 for the default mass and radius; the floor keeps the
  // divisions below finite.
  const float inertia = std::max(0.5f * mass * radius * radius, 1e-4f);
  const float brake = std::fabs(brakeTorque) * dt;  // the brake's most torque impulse this step
  angularVelocity_ += motorTorque / inertia * dt;
  // Dividing, unlike subtracting, cannot reverse the spin however large the rate or the step.
  angularVelocity_ /= 1.f + std::max(0.f, wheelDampingRate) / inertia * dt;
  Rigidbody* rb = body_;
  sprungMass_ = rb && wheelsOnBody > 0 ? rb->mass() / static_cast<float>(wheelsOnBody) : 0.f;
  bool settled = false;

  if (grounded_ && dt > 0.f) {
    const Transform& t = transform();
    const Vector3 up = t.up();
    const Vector3 normal = hit_.normal;
    const Vector3 heading = Quaternion::AngleAxis(steerAngle, up) * t.forward();
    Vector3 forward = Vector3::ProjectOnPlane(heading, normal).normalized();
    // A heading along the normal projects to nothing, so the unprojected heading stands in.
    if (forward == Vector3::zero) forward = heading;
    const Vector3 sideways = Vector3::Cross(normal, forward).normalized();

    const float rest = (1.f - Mathf::Clamp01(suspensionSpring.targetPosition)) * suspensionDistance;
    // A wheel that has just landed has no earlier contact to compare with, so the damper adds
    // nothing on that step.
    const float compressionSpeed = wasGrounded_ ? (compression_ - previousCompression_) / dt : 0.f;
    const float load = std::max(0.f, -Vector3::Dot(gravity, up)) * sprungMass_;
    // The load term carries the wheel's share of the weight, so the spring handles only the offset
    // from rest. With 250 kg, gravity 9.81, spring 35000 and 0.02 m past rest, a still wheel gives
    // 2452.5 + 700 N. The limit at zero means the suspension never pulls the body down.
    const float force = std::max(
        0.f, load + suspensionSpring.spring * (compression_ - rest) + suspensionSpring.damper * compressionSpeed);
    hit_.force = force;
    hit_.forwardDir = forward;
    hit_.sidewaysDir = sideways;

    Rigidbody* ground = hitCollider_ ? hitCollider_->attachedRigidbody() : nullptr;
    const Vector3 groundVelocity = ground ? ground->GetPointVelocity(hit_.point) : Vector3::zero;
    const Vector3 velocity = (rb ? rb->GetPointVelocity(hit_.point) : Vector3::zero) - groundVelocity;
    const float forwardSpeed = Vector3::Dot(velocity, forward);
    const float sidewaysSpeed = Vector3::Dot(velocity, sideways);
    // The floor of 1 m/s keeps slip finite near standstill.
    const float measure = std::max(std::fabs(forwardSpeed), 1.f);
    hit_.forwardSlip = (forwardSpeed - angularVelocity_ * radius) / measure;
    hit_.sidewaysSlip = sidewaysSpeed / measure;

    const bool drives = rb && rb->inWorld() && !rb->isKinematic_;
    btRigidBody* body = drives ? rb->body_.get() : nullptr;
    // A sleeping body is left alone unless the motor is on, which wakes it further down.
    if (body && (body->isActive() || motorTorque != 0.f)) {
      // The impulses that bring tyre and ground to one speed this step, with this wheel's
      // share of the body's response, the brake holding the wheel as far as it can, and
      // the tyre's grip over the step as the limit.
      const float share = static_cast<float>(std::max(groundedOnBody, 1));
      // Each wheel solves on its own, so the response is multiplied by the number of grounded
      // wheels; otherwise their impulses together would overcorrect the body.
      const float response = body->computeImpulseDenominator(ToBt(hit_.point), ToBt(forward)) * share;
      const float sidewaysResponse = body->computeImpulseDenominator(ToBt(hit_.point), ToBt(sideways)) * share;
      const float wheelResponse = radius * radius / inertia;
      const float spin = angularVelocity_;
      // Solves for equal speeds after the impulse. With response 0.004, radius 0.5, inertia 2.5,
      // spin 22 and speed 10, it is 1 / 0.104, about 9.6, which brings both tyre and body to about
      // 10.04 m/s.
      float impulse = (spin * radius - forwardSpeed) / (response + wheelResponse);
      float spinAfter = spin - impulse * radius / inertia;
      if (brake > 0.f) {
        const float locked = response > 0.f ? -forwardSpeed / response : 0.f;
        // The wheel locks if the brake can absorb both its spin and the ground's turning impulse.
        // Otherwise the full brake works against the direction the unbraked wheel would turn.
        if (std::fabs(locked * radius - spin * inertia) <= brake) {
          impulse = locked;
          spinAfter = 0.f;
        } else {
          const float held = spin - (spinAfter >= 0.f ? 1.f : -1.f) * brake / inertia;
          impulse = (held * radius - forwardSpeed) / (response + wheelResponse);
          spinAfter = held - impulse * radius / inertia;
        }
      }
      const float grip = forwardFriction.Grip(hit_.forwardSlip) * force * dt;
      if (std::fabs(impulse) > grip) {
        impulse = std::clamp(impulse, -grip, grip);
        // Past the grip limit the tyre slides, so the spin is worked out again from the unbraked
        // value and the brake is counted once.
        spinAfter = Mathf::MoveTowards(spin - impulse * radius / inertia, 0.f, brake / inertia);
      }
      angularVelocity_ = spinAfter;
      settled = true;
      const float sidewaysGrip = sidewaysFriction.Grip(hit_.sidewaysSlip) * force * dt;
      const float sidewaysImpulse =
          sidewaysResponse > 0.f ? std::clamp(-sidewaysSpeed / sidewaysResponse, -sidewaysGrip, sidewaysGrip) : 0.f;

      // The tyre results are impulses over the step, so dividing by dt turns them into forces like
      // the suspension's.
      const Vector3 total = up * force + forward * (impulse / dt) + sideways * (sidewaysImpulse / dt);
      const Vector3 at = hit_.point + up * forceAppPointDistance;
      if (motorTorque != 0.f) body->activate(true);
      body->applyForce(ToBt(total), ToBt(at) - body->getWorldTransform().getOrigin());
      // The ground takes the opposite force, unless it is the wheel's own body.
      if (ground && ground != rb) ground->AddForceAtPosition(-total, at);
    } else if (!drives) {
      // On a body that does not move by forces the wheel rolls with the ground.
      angularVelocity_ = forwardSpeed / radius;
      settled = true;
    }
  }
  // Brakes wheels that no branch above settled, such as those in the air or on a sleeping body;
  // settled ones have had their spin decided already.
  if (!settled) angularVelocity_ = Mathf::MoveTowards(angularVelocity_, 0.f, brake / inertia);
  spinDegrees_ = Mathf::Repeat(spinDegrees_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.f);
}
