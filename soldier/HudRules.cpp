/*
 * Turns plain HUD values into rich-text strings, an indicator angle and a vignette strength,
 * keeping no state between calls.
 */
#include "soldier/HudRules.h"

#include <algorithm>

#include "engine/core/NumberText.h"

namespace {
constexpr float LOBBY_VIGNETTE = 0.3f;
// Below this the out-of-area countdown runs.
constexpr float RETURN_COMBAT_TIME = 10.f;
}  // namespace

std::string HudRules::AmmoText(int ammo, int mag) {
  return "<size=16>" + NumberText::Int(ammo) + "</size>\n<color=#A5A5A5>" + NumberText::Int(mag) + "</color>";
}

int HudRules::ShownRounds(WeaponModel model, int rounds) { return model == WeaponModel::MG42 ? rounds * 2 : rounds; }

std::string HudRules::HealthText(int health, bool repairing) {
  if (!repairing) return NumberText::Int(health) + " +";
  return "[REPAIRING] " + (health == 0 ? std::string() : NumberText::Int(health)) + " +";
}

float HudRules::HitIndicatorAngle(Vector3 toAttacker, Vector3 cameraForward, Vector3 cameraRight) {
  const float angle = Vector3::Angle(toAttacker, cameraForward);
  // The first angle is unsigned, so an attacker at 90 degrees on the left becomes 270.
  return Vector3::Angle(toAttacker, cameraRight) > 90.f ? 360.f - angle : angle;
}

float HudRules::VignetteAmount(bool ready, float healthFill, float returnCombatTimer) {
  if (returnCombatTimer < RETURN_COMBAT_TIME) return 1.f;
  // A health fill of 0.4 gives 0.6, while 0.9 would give 0.1 and is raised to the 0.3 floor.
  return ready ? std::clamp(1.f - healthFill, LOBBY_VIGNETTE, 1.f) : LOBBY_VIGNETTE;
}
