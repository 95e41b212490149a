#pragma once
#include <string>

#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The HUD's rules as plain functions: the ammunition and health texts, the hit indicator's
// turn, the vignette, the crosshair's look and the name label's reach.
struct HudRules {
  static constexpr const char* VEHICLE_GUN_AMMO = "<size=18>\u221E</size>";
  static constexpr const char* SEAT_WITHOUT_GUN_AMMO = "<size=18>-</size>";
  static constexpr const char* EMPTY_HANDS_AMMO = "<size=18>x</size>";
  // Per second.
  static constexpr float SUPPRESSION_FALL = 0.5f;
  static constexpr float MAX_SUPPRESSION = 2.f;
  static constexpr float HIT_INDICATOR_FALL = 0.25f;
  static constexpr float HIT_CROSSHAIR_FALL = 3.f;
  static constexpr float HEALTH_FOLLOW = 2.f;
  static constexpr float AIM_MARK_FOLLOW = 30.f;
  // The world-space crosshair in front of the camera.
  static constexpr float CROSSHAIR_DISTANCE = 0.35f;
  static constexpr float CROSSHAIR_SCALE = 0.0005f;
  static constexpr float LAUNCHER_CROSSHAIR_SCALE = 1.5f;
  static constexpr float LAUNCHER_CROSSHAIR_DROP = -0.02f;
  // Name labels: seen within this of the camera, named within the shorter reach, and drawn
  // larger beyond the far one.
  static constexpr float LABEL_EXPOSE_DISTANCE = 50.f;
  static constexpr float LABEL_NAME_DISTANCE = 10.f;
  static constexpr float LABEL_FAR_DISTANCE = 200.f;
  static constexpr float LABEL_NEAR_SCALE = 0.01f;
  static constexpr float LABEL_FAR_SCALE = 0.05f;
  static constexpr float LABEL_ALPHA = 0.8f;

  // The magazine above the spare rounds.
  static std::string AmmoText(int ammo, int mag);
  // A held weapon's rounds as counted on screen: the MG42's belt counts in pairs.
  static int ShownRounds(WeaponModel model, int rounds);
  // The health (or the tank's) and " +"; "[REPAIRING] " before it while a repair runs, where
  // 0 shows no digits.
  static std::string HealthText(int health, bool repairing);
  // Degrees the indicator turns clockwise so that it points where the attacker stands, from
  // the camera's forward (0) through its right (90), behind (180) and left (270).
  static float HitIndicatorAngle(Vector3 toAttacker, Vector3 cameraForward, Vector3 cameraRight);
  // The vignette's own strength: 0.3 in the lobby, more as health goes, full while the
  // out-of-area countdown runs.
  static float VignetteAmount(bool ready, float healthFill, float returnCombatTimer);

  enum class Crosshair { blocked = 0, standard = 1, cannon = 2, launcher = 3 };
};
