#pragma once

#include "engine/core/Vector3.h"

// The tank's driving and engine-sound rules over plain values, for its frame and physics steps.
struct TankRules {
  // The brake that holds a tank: repaired, empty on the host, a bot gunning, full input
  // against the motion.
  static constexpr float HOLD_BRAKE = 10.f;
  // The brake of a released stick: the tank rolls out slowly.
  static constexpr float IDLE_BRAKE = 0.1f;
  // A copy farther than this from the received position jumps to it.
  static constexpr float SNAP_DISTANCE = 10.f;
  // A wheel above topSpeed times this many rpm pushes forward no harder than it last did.
  static constexpr float RPM_PER_TOP_SPEED = 10.f;
  // Tracks, wheels and effects are drawn only this close to the camera.
  static constexpr float EFFECTS_DISTANCE = 100.f;
  // How fast a follower's stick steps toward the received one, per second.
  static constexpr float RECEIVED_INPUT_RATE = 2.f;
  // The smoothing rates of a follower's position and rotation, and of its velocity.
  static constexpr float POSE_SMOOTHING = 2.f;
  static constexpr float VELOCITY_SMOOTHING = 3.f;
  // Without a driver the master volume falls by this much a second.
  static constexpr float ENGINE_FADE_RATE = 0.25f;

  // A tank's motor input and brake for one frame.
  struct DriveInput {
    float steer = 0.f;
    float thrust = 0.f;
    float brake = 0.f;
    friend bool operator==(const DriveInput&, const DriveInput&) = default;
  };

  // A driver's brake: a released stick brakes a little, a full stick against the motion
  // (forward speed in the tank's own axes) brakes hard, anything else not at all.
  static float Brake(float thrust, float forwardSpeed);
  // A bot driver's input from its wanted movement in the tank's own axes: it steers toward
  // the movement's side and drives by its forward part; with its enemy in range and the line
  // of fire clear it stops and brakes, still steering.
  static DriveInput BotDriver(Vector3 movementInTankAxes, float forwardSpeed, float distToEnemy, float shootRange,
                              float obstacleCoolDown);
  // A motor wheel's torque. Above topSpeed x 10 rpm the wheel keeps its last torque rather
  // than push harder, but a lighter or reversed command still takes: holding the last one
  // there kept a tank at full speed driving forward against a stick held back.
  static float MotorTorque(float rpm, float topSpeed, float thrust, float steer, bool leftWheel, float maxTorque,
                           float lastTorque);
  // A tank at rest without input runs no wheel physics.
  static bool AtRest(float speed, float pitchAngularVelocity, float thrust, float steer);
  // A follower jumps to the received state when it is far from it, or every step while the
  // local player's map is still loading.
  static bool Snaps(float distance, bool localPlayerLoading);

  // The engine's master volume one frame on: up to full at once (by lerpSpeed a frame) with
  // a driver, fading over seconds without one.
  static float MasterVolume(float current, bool driverPresent, float masterVolume, float lerpSpeed, float deltaTime);
  // The low layer's pitch: the engine's with a driver, sinking to half of it as the master
  // volume fades without one.
  static float LowLayerPitch(float pitch, bool driverPresent, float masterVol, float masterVolume);

  // The axis flags of the swing arms and the engine sound, and a vector's part on one; 0 for
  // any other flag.
  static constexpr int AXIS_X = 1;
  static constexpr int AXIS_Y = 2;
  static constexpr int AXIS_Z = 4;
  static float OnAxis(Vector3 v, int axisFlag);
};
