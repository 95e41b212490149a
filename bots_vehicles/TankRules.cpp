/*
 * Computes brake, wheel torque, bot steering and engine sound levels from the values passed in,
 * keeping no state between calls. BotDriver uses Brake unless the bot stops to fire, and its steer
 * and thrust later go into MotorTorque for each driven wheel. The caller hands back the previous
 * torque or volume where a result depends on it.
 */
#include "bots_vehicles/TankRules.h"

#include <algorithm>

#include "engine/core/Mathf.h"

float TankRules::Brake(float thrust, float forwardSpeed) {
  if (thrust == 0.f) return IDLE_BRAKE;
  // Only exactly -1 or 1 counts as a full stick; 0.9 against the motion gets no brake.
  if ((thrust == -1.f && forwardSpeed >= 0.f) || (thrust == 1.f && forwardSpeed < 0.f)) return HOLD_BRAKE;
  return 0.f;
}

TankRules::DriveInput TankRules::BotDriver(Vector3 movementInTankAxes, float forwardSpeed, float distToEnemy,
                                           float shootRange, float obstacleCoolDown) {
  DriveInput input;
  // Normalising a vector this short gives nothing.
  const float length = movementInTankAxes.magnitude();
  // A movement of (3, 0, 4) steers by 0.6. Its thrust stays 4, and MotorTorque clamps the sum
  // later.
  input.steer = length > 0.00001f ? movementInTankAxes.x / length : 0.f;
  input.thrust = movementInTankAxes.z;
  if (distToEnemy < shootRange && obstacleCoolDown < 0.f) {
    input.thrust = 0.f;
    input.brake = HOLD_BRAKE;
  } else {
    input.brake = Brake(input.thrust, forwardSpeed);
  }
  return input;
}

float TankRules::MotorTorque(float rpm, float topSpeed, float thrust, float steer, bool leftWheel, float maxTorque,
                             float lastTorque) {
  const float turn = leftWheel ? steer : -steer;
  // Full thrust with full right steer drives the left wheels at 1 and the right at 0; steer alone
  // drives the sides in opposite directions.
  const float wanted = std::clamp(turn + thrust, -1.f, 1.f) * maxTorque;
  return rpm > topSpeed * RPM_PER_TOP_SPEED ? std::min(wanted, lastTorque) : wanted;
}

bool TankRules::AtRest(float speed, float pitchAngularVelocity, float thrust, float steer) {
  return speed <= 0.05f && pitchAngularVelocity <= 0.02f && thrust == 0.f && steer == 0.f;
}

bool TankRules::Snaps(float distance, bool localPlayerLoading) {
  return distance > SNAP_DISTANCE || localPlayerLoading;
}

float TankRules::MasterVolume(float current, bool driverPresent, float masterVolume, float lerpSpeed, float deltaTime) {
  if (driverPresent) return Mathf::MoveTowards(current, masterVolume, lerpSpeed);
  // A volume of 1 takes four seconds to fade out.
  return Mathf::MoveTowards(current, 0.f, ENGINE_FADE_RATE * deltaTime);
}

float TankRules::LowLayerPitch(float pitch, bool driverPresent, float masterVol, float masterVolume) {
  if (driverPresent) return pitch;
  const float share = masterVolume > 0.f ? Mathf::Clamp01(masterVol / masterVolume) : 0.f;
  // At half the master volume the pitch is three quarters of the engine's.
  return Mathf::Lerp(pitch * 0.5f, pitch, share);
}

float TankRules::OnAxis(Vector3 v, int axisFlag) {
  switch (axisFlag) {
    case AXIS_X:
      return v.x;
    case AXIS_Y:
      return v.y;
    case AXIS_Z:
      return v.z;
    default:
      return 0.f;
  }
}
