/*
 * Chooses the death state by tests in a fixed order: prone wins over speed, and speed over the
 * attacker's bearing.
 */
#include "soldier/DeathRules.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace {
// Not 90: the back sector reaches a little further round than the others.
constexpr float SECTOR = 92.f;
constexpr float FACING_LIMIT = 90.f;
}  // namespace

float DeathRules::LocalYaw(Vector3 localDirection) {
  if (localDirection.x == 0.f && localDirection.z == 0.f) return 0.f;
  float yaw = std::atan2(localDirection.x, localDirection.z) * Mathf::Rad2Deg;
  if (yaw < 0.f) yaw += 360.f;
  // A tiny negative yaw plus 360 can round to exactly 360, which is folded back to 0.
  return yaw >= 360.f ? 0.f : yaw;
}

std::string_view DeathRules::MovingDeath(float localYaw) {
  // Yaw 180 gives 1.96 and rounds to 2, back; 270 gives 2.93 and rounds to 3, left. Yaw 90 rounds
  // to 1 and 350 to 4, and both take the front fall.
  switch (static_cast<int>(Mathf::Round(localYaw / SECTOR))) {
    case 2: return "Death_Moving_Back";
    case 3: return "Death_Moving_Left";
    default: return "Death_Moving_Front";
  }
}

DeathRules::Animation DeathRules::DeathAnimation(bool prone, Vector3 localVelocity, Vector3 toAttacker) {
  Animation animation;
  animation.killedFromRight = toAttacker.x >= 0.f;
  if (prone) {
    animation.state = "Death_Prone";
    animation.crossFade = false;
  } else if (localVelocity.sqrMagnitude() > MOVING_SPEED_SQR) {
    animation.state = MovingDeath(LocalYaw(localVelocity));
  } else {
    const float angle = Vector3::Angle(toAttacker, Vector3::forward);
    animation.state = angle < FACING_LIMIT ? "Death_Front" : "Death_Back";
  }
  return animation;
}
