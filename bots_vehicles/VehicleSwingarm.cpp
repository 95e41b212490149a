/*
 * Turns a suspension arm from its wheel's travel: Awake stores where the wheel starts, and
 * UpdateArm measures from that point.
 */
#include "bots_vehicles/VehicleSwingarm.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

float VehicleSwingarm::ArmAngle(float d, bool flip, float rotationScale, float rotationOffset) {
  return rotationOffset + rotationScale * (flip ? -d : d);
}

void VehicleSwingarm::Awake() {
  if (const Transform* wheel = target.get()) targetInitialLocal = wheel->localPosition();
}

void VehicleSwingarm::UpdateArm() {
  const Transform* wheel = target.get();
  if (!wheel) return;
  // Start minus present: an axis value falling from 0.5 to 0.3 gives d = 0.2.
  const float d =
      TankRules::OnAxis(targetInitialLocal, targetAxis) - TankRules::OnAxis(wheel->localPosition(), targetAxis);
  transform().SetLocalRotation(Quaternion::Euler(ArmAngle(d, flip, rotationScale, rotationOffset), 0.f, 0.f));
}
