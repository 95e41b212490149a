#pragma once
#include "bots_vehicles/TankRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Transform;

// One suspension arm, turned about its x axis after how far its wheel has moved from where
// it started along one axis.
class VehicleSwingarm : public Component {
 public:
  Ref<Transform> target;
  Vector3 targetInitialLocal;
  // An axis flag of TankRules.
  int targetAxis = TankRules::AXIS_Z;
  bool flip = false;
  float rotationScale = 1.f;
  // Degrees.
  float rotationOffset = 0.f;

  // The arm's pitch in degrees for the target's travel d from its start.
  static float ArmAngle(float d, bool flip, float rotationScale, float rotationOffset);

  void Awake() override;
  void UpdateArm();
};
