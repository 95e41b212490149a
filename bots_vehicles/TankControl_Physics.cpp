// The tank's physics step on every copy: the followers' smoothing, the recorded motion, the
// speed cap, and the wheels' torque, brake and animation with the track scrolling.
#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/TankRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleSwingarm.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "soldier/PlayerControl.h"

// Smoothing goes first because it changes the body's velocity, which is then recorded for the
// drive rules, the getters and the next frame's input.
void TankControl::FixedUpdate() {
  if (!vehicleControl || !rigid) return;
  Rigidbody& body = *rigid;
  if (!vehicleControl->Simulates()) Smoothing();

  rigVelocity = body.velocity();
  rigVelocityMag = rigVelocity.magnitude();
  velocityRelative = transform().InverseTransformDirection(rigVelocity);
  rigRelAngVelocity = transform().InverseTransformDirection(body.angularVelocity());
  // Scales the whole vector, so the direction stays: 20 m/s under a cap of 15 is multiplied by
  // 0.75. The recorded values above keep the speed from before the cap.
  if (rigVelocityMag > topSpeed) body.SetVelocity(rigVelocity * (topSpeed / rigVelocityMag));

  // Leaving here skips the wheels altogether, so the colliders keep the torque and brake last
  // written to them.
  if (TankRules::AtRest(rigVelocityMag, rigRelAngVelocity.x, motorTorque, steer)) return;
  const bool near = vehicleControl->distToLocalCam <= TankRules::EFFECTS_DISTANCE;
  for (WheelSet& wheel : wheels) {
    WheelPhysics(wheel);
    if (near) WheelAnimation(wheel);
  }
  if (vehicleControl->distToLocalCam < TankRules::EFFECTS_DISTANCE) {
    // The offset is set from the total rotation, not added to: at a scale of 20 and a 0.02 s step,
    // a rotation of 1000 gives an offset of 1.
    if (trackMatL) trackMatL->SetMainTextureOffset({trackLRot / trackScrollScale * Time::fixedDeltaTime, 0.f});
    if (trackMatR) trackMatR->SetMainTextureOffset({trackRRot / trackScrollScale * Time::fixedDeltaTime, 0.f});
  }
}

void TankControl::Smoothing() {
  const VehicleControl& vehicle = *vehicleControl;
  // Until the first state arrives there is nothing to follow.
  if (!vehicle.HasReceived()) return;
  Rigidbody& body = *rigid;
  const PlayerControl* local = PlayerControl::Local;
  const Vector3 position = body.position();
  const Quaternion received = Quaternion::Euler(vehicle.recivedRot);
  // Position, rotation and velocity jump together, and the return keeps the easing below from
  // running on top. A gap of 12 m jumps, one of 8 m is eased. Without a local player only the
  // distance counts.
  if (TankRules::Snaps(Vector3::Distance(position, vehicle.recivedPos), local && !local->doneLoadingMap)) {
    body.SetPosition(vehicle.recivedPos);
    body.SetRotation(received);
    body.SetVelocity(vehicle.recivedVel);
    return;
  }
  const float step = Time::fixedDeltaTime;
  // With a 0.02 s step this closes 4% of the gap, so 1 m shrinks by 4 cm. The clamp stops a long
  // step from passing the target; Quaternion::Lerp holds its own factor within 0 and 1.
  body.SetPosition(position + (vehicle.recivedPos - position) * Mathf::Clamp01(TankRules::POSE_SMOOTHING * step));
  body.SetRotation(Quaternion::Lerp(body.rotation(), received, TankRules::POSE_SMOOTHING * step));
  const Vector3 velocity = body.velocity();
  body.SetVelocity(velocity + (vehicle.recivedVel - velocity) * Mathf::Clamp01(TankRules::VELOCITY_SMOOTHING * step));
}

void TankControl::WheelPhysics(WheelSet& wheel) {
  WheelCollider* collider = wheel.wheelCollider.get();
  if (!wheel.isMotor || !collider) return;
  // The collider's present torque is passed in as the last one, so it has to be read before this
  // assignment replaces it.
  collider->motorTorque = TankRules::MotorTorque(collider->rpm(), topSpeed, motorTorque, steer,
                                                 wheel.wheelSide == Sides::left, maxTorque, collider->motorTorque);
  collider->brakeTorque = brakeTorque;
}

void TankControl::WheelAnimation(WheelSet& wheel) {
  const WheelCollider* collider = wheel.wheelCollider.get();
  Transform* mesh = wheel.wheelMesh.get();
  if (!collider || !mesh) return;
  Vector3 position;
  Quaternion rotation;
  collider->GetWorldPose(position, rotation);
  if (wheel.isMotor) {
    const bool left = wheel.wheelSide == Sides::left;
    float& spin = left ? trackLRot : trackRRot;
    // Steering right speeds up the left track and slows the right: at 5 m/s and full steer they
    // gain 6 and 4. The total belongs to the side, and each of its motor wheels adds to it in
    // turn.
    spin += velocityRelative.z + (left ? steer : -steer);
    const Quaternion turned = Quaternion::Euler(spin, 0.f, 0.f);
    // Read before the mesh is moved below, so the links follow where the wheel stood before this
    // step.
    const float meshZ = mesh->localPosition().z;
    mesh->SetLocalRotation(turned);
    for (const Ref<Transform>& copy : wheel.wheelCopyRot)
      if (Transform* t = copy.get()) t->SetLocalRotation(turned);
    for (Transform* link : {wheel.wheelLast.get(), wheel.wheelNext.get()}) {
      if (!link) continue;
      const Vector3 at = link->localPosition();
      // Each call halves the remaining gap along z: a link at 0.2 beside a wheel at 0.4 moves to
      // 0.3.
      link->SetLocalPosition({at.x, at.y, (at.z + meshZ) * 0.5f});
    }
  }
  // The bone moves before the mesh, so a mesh parented to it still ends at the wheel's position.
  if (Transform* bone = wheel.wheelBone.get()) bone->SetPosition(position);
  mesh->SetPosition(position);
  for (const Ref<VehicleSwingarm>& arm : swingarms)
    if (VehicleSwingarm* a = arm.get()) a->UpdateArm();
}
