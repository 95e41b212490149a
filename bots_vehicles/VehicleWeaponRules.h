#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The seat guns' rules over plain values: the echo of shots to the other copies, heat, the
// barrel's kick, the aim limits and turns, and a bot gunner's target.
struct VehicleWeaponRules {
  // A shot leaves this far ahead of the muzzle, with this damage and range.
  static constexpr float MUZZLE_AHEAD = 3.f;
  static constexpr int SHOT_DAMAGE = 18;
  static constexpr float SHOT_RANGE = 2000.f;
  // A machine gun's spread, each axis.
  static constexpr float JITTER = 0.005f;
  // The kick-back impulse's reach, and its most, so that no template can fling the tank.
  static constexpr float KICK_RADIUS = 30.f;
  static constexpr float KICK_UPWARD = 1.f;
  static constexpr float MAX_KICK = 100000.f;
  // The camera's shake for the shooter's own shot.
  static constexpr float CANNON_SHAKE = 1.f;
  static constexpr float GUN_SHAKE = 0.5f;
  // Aim targets lie this far along a direction.
  static constexpr float AIM_DISTANCE = 999.f;
  // A bot's main gun aims above its enemy by this share of the distance.
  static constexpr float BOT_CANNON_LIFT = 0.02f;
  // Seconds between a host bot's aim messages.
  static constexpr float AIM_SYNC_INTERVAL = 0.5f;
  // The rate at which a remote copy's gun follows the received aim, per second.
  static constexpr float REMOTE_TURN_RATE = 5.f;
  // Pitches of the gun's sound: a shot's random range, a loop's, and how far heat lowers it.
  static constexpr float HEAT_PITCH = 0.2f;

  // Whether the shot with this count is echoed: every shot of a slow gun or with
  // optimisation off, else one in (whole part of 1 / fireRate) / 2.
  static bool EchoDue(float fireRate, bool optimise, int bulletsShot);

  struct Heat {
    float timer = 0.f;
    bool overheated = false;
    friend bool operator==(const Heat&, const Heat&) = default;
  };
  // One frame of heat on the firing copy: up while the window is open, down while it is
  // closed, overheated at the top until it is back at 0.
  static Heat HeatStep(Heat heat, float overheatDuration, bool firing, float deltaTime);

  // The barrel's local z that it slides toward: 1 back from a shot until the timer falls to
  // fireRate - 0.5, home again at fireRate - 1.5.
  static float BarrelKickZ(float fireTimer, float fireRate);

  // An angle read from a rotation, in (-180, 180].
  static float Signed(float degrees);
  // The gun's pitch and yaw toward a direction in the vehicle's own axes, each mapped to
  // (-180, 180] and held within its limit unless the limit is 0.
  static Vector2 AimAngles(Vector3 directionInVehicleAxes, Vector2 rotationLimit);
  // A turn toward `target` by at most `maxDegrees`.
  static Quaternion TurnToward(Quaternion current, Quaternion target, float maxDegrees);

  // A bot gunner's target before the raise: above its enemy for the main gun, at it for the
  // others; without an enemy straight out of its seat.
  static Vector3 BotTarget(bool hasEnemy, Vector3 enemyPosition, float distToEnemy, int seat, Vector3 pivotPosition,
                           Vector3 seatForward);
};
