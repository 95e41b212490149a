#pragma once
#include <string_view>

#include "engine/core/Vector3.h"

// How a soldier falls when it dies, as plain functions of its stance, its velocity and where
// its attacker stands, both in the soldier's own frame.
struct DeathRules {
  // Faster than 4 m/s the soldier falls the way it was moving.
  static constexpr float MOVING_SPEED_SQR = 16.f;
  static constexpr float CROSS_FADE = 0.1f;

  struct Animation {
    std::string_view state;
    // Cross-faded in 0.1 s; played at once otherwise.
    bool crossFade = true;
    // The attacker stands to the right, or straight ahead or behind.
    bool killedFromRight = true;
  };
  // `prone` is the stance before the death; `toAttacker` is the unit direction to the
  // attacker, zero when it stands where the soldier does.
  static Animation DeathAnimation(bool prone, Vector3 localVelocity, Vector3 toAttacker);
  // The yaw in 0..360 degrees of a direction; 0 for a straight fall or none.
  static float LocalYaw(Vector3 localDirection);
  // The fall while moving toward this local yaw: quarters of 92 degrees, halves to even.
  static std::string_view MovingDeath(float localYaw);
};
