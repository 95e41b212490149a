/*
 * Works out the seat guns' behaviour from plain values alone. The functions keep no state: the
 * caller passes in the heat, timers and rotations and stores what comes back.
 */
#include "bots_vehicles/VehicleWeaponRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

// At a fireRate of 0.125 there are 8 shots a second, so every is 4 and the counts 0, 4 and 8 are
// echoed.
bool VehicleWeaponRules::EchoDue(float fireRate, bool optimise, int bulletsShot) {
  if (fireRate >= 0.5f || !optimise || fireRate <= 0.f) return true;
  const float perSecond = 1.f / fireRate;
  const int every = static_cast<int>(perSecond) / 2;
  return every <= 1 || bulletsShot % every == 0;
}

VehicleWeaponRules::Heat VehicleWeaponRules::HeatStep(Heat heat, float overheatDuration, bool firing, float deltaTime) {
  if (overheatDuration <= 0.f) return heat;
  // Between 0 and the top neither test below fires, so an overheated gun stays so while it cools.
  heat.timer = Mathf::MoveTowards(heat.timer, firing ? overheatDuration : 0.f, deltaTime);
  if (heat.timer >= overheatDuration) heat.overheated = true;
  if (heat.timer <= 0.f) heat.overheated = false;
  return heat;
}

float VehicleWeaponRules::BarrelKickZ(float fireTimer, float fireRate) {
  return -std::clamp(fireTimer - fireRate + 1.5f, 0.f, 1.f);
}

float VehicleWeaponRules::Signed(float degrees) { return degrees > 180.f ? degrees - 360.f : degrees; }

Vector2 VehicleWeaponRules::AimAngles(Vector3 directionInVehicleAxes, Vector2 rotationLimit) {
  const Vector3 angles = Quaternion::LookRotation(directionInVehicleAxes).eulerAngles();
  float pitch = Signed(angles.x);
  float yaw = Signed(angles.y);
  if (rotationLimit.x != 0.f) pitch = std::clamp(pitch, -rotationLimit.x, rotationLimit.x);
  if (rotationLimit.y != 0.f) yaw = std::clamp(yaw, -rotationLimit.y, rotationLimit.y);
  return {pitch, yaw};
}

Quaternion VehicleWeaponRules::TurnToward(Quaternion current, Quaternion target, float maxDegrees) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
  // acos within its domain.
  const float dot = std::min(std::fabs(Quaternion::Dot(current, target)), 1.f);
  // Also keeps the division below away from an angle of nearly 0.
  if (dot > 0.999999f) return target;
  const float angle = 2.f * std::acos(dot) * Mathf::Rad2Deg;
  return Quaternion::Slerp(current, target, std::min(1.f, maxDegrees / angle));
}

Vector3 VehicleWeaponRules::BotTarget(bool hasEnemy, Vector3 enemyPosition, float distToEnemy, int seat,
                                      Vector3 pivotPosition, Vector3 seatForward) {
  if (!hasEnemy) return pivotPosition + seatForward * AIM_DISTANCE;
  if (seat == 0) return enemyPosition + Vector3::up * (distToEnemy * BOT_CANNON_LIFT);
  return enemyPosition;
}
