/*
 * Mixes three engine layers each frame from the vehicle's speed, thrust and turning. Update first
 * moves the master volume according to whether a player or bot drives, and stops there when it is
 * silent. It then smooths the load and derives the high layer's volume and pitch, which must come
 * first because the other two layers take their pitch from it.
 */
#include "bots_vehicles/VehicleSoundModule.h"

#include "bots_vehicles/TankRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

void VehicleSoundModule::Awake() {
  if (!vehicleControl) vehicleControl = GetComponent<VehicleControl>();
}

void VehicleSoundModule::Update() {
  const VehicleControl* vehicle = vehicleControl.get();
  AudioSource* high = engineHigh.get();
  AudioSource* mid = engineMid.get();
  AudioSource* low = engineLow.get();
  if (!vehicle || !high || !mid || !low) return;
  const bool driver = vehicle->GetTheDriver() || vehicle->GetTheNpcDriver();
  masterVol = TankRules::MasterVolume(masterVol, driver, masterVolume, lerpSpeed, Time::deltaTime);
  if (masterVol <= 0.f) return;

  const float speed = vehicle->GetRigidbodyVelocityMag();
  const float topSpeed = vehicle->GetTopSpeed();
  const float r = topSpeed > 0.f ? speed / topSpeed : 0.f;
  const float pitch = startPitch + r * maxPitch +
                      TankRules::OnAxis(vehicle->GetRigidbodyRelAngVelocity(), angularVelAxis) *
                          TankRules::OnAxis(angularVelInfluence, angularVelAxis);
  const float dt = Time::deltaTime;
  // Closes part of the gap to the target load each frame, about 6% at lerpSpeed 3 and 0.02 s. The
  // clamp makes a long frame land on the target instead of overshooting.
  engineThrust +=
      (r * thrustSpeedInfluence + Mathf::Clamp01(vehicle->GetThrust()) - engineThrust) * Mathf::Clamp01(lerpSpeed * dt);

  high->volume = masterVol * engineThrust * highVolume;
  // The target pitch scales with game time, but the approach uses unscaled time, so the pitch
  // still follows at normal pace in slow motion.
  high->pitch = Mathf::MoveTowards(high->pitch, Time::timeScale * (pitch + engineThrust * thrustPitchAdd),
                                   lerpSpeed * Time::unscaledDeltaTime);
  const bool idle = speed < idleSpeedThreshold;
  mid->volume = Mathf::MoveTowards(mid->volume, idle ? 0.f : midVolume * masterVol, lerpSpeed * dt);
  low->volume = Mathf::MoveTowards(low->volume, idle ? lowVolume * masterVol : 0.f, lerpSpeed * dt);
  mid->pitch = high->pitch;
  low->pitch = TankRules::LowLayerPitch(high->pitch, driver, masterVol, masterVolume);
}
