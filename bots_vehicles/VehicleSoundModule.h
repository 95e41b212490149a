#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class AudioSource;
class VehicleControl;

// A tank's engine in three looping layers: the high one rises with load and speed, the
// middle one plays while moving, the low one idles. It fades in at once when a driver takes
// the driver's seat and out over 3 s, sinking to half pitch, once the seat empties.
class VehicleSoundModule : public Component {
 public:
  Ref<VehicleControl> vehicleControl;
  // The volume with a driver, and the current one.
  float masterVolume = 0.75f;
  float masterVol = 0.f;
  // The smoothed engine load.
  float engineThrust = 0.f;
  float startPitch = 0.5f;
  // Pitch added at top speed.
  float maxPitch = 0.5f;
  // m/s: below it the low layer plays instead of the middle one.
  float idleSpeedThreshold = 5.f;
  float thrustSpeedInfluence = 0.5f;
  float thrustPitchAdd = 0.25f;
  float lerpSpeed = 3.f;
  float highVolume = 1.f;
  Ref<AudioSource> engineHigh;
  float midVolume = 1.f;
  Ref<AudioSource> engineMid;
  float lowVolume = 1.f;
  Ref<AudioSource> engineLow;
  // An axis flag of TankRules; any other value gives turning no say in the pitch.
  int angularVelAxis = 0;
  // Pitch added per radian a second of turning about that axis.
  Vector3 angularVelInfluence;

  void Awake() override;
  void Update() override;
};
