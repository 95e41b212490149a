/*
 * Turns the soldiers around a flag into a signed fill and reads score, cloth and spawn rights off
 * that number. Counts and Add build the head count that NextFill applies. Nothing is stored here,
 * so the caller keeps the fill between steps.
 */
#include "world/CaptureRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

bool CaptureRules::Counts(Vector3 flag, Vector3 soldier, int health) {
  return health > 0 && Vector3::Distance(flag, soldier) < CAPTURE_RADIUS;
}

void CaptureRules::Add(Count& count, std::string_view team) {
  if (team == "Blue")
    ++count.blue;
  else
    ++count.red;
}

// From 0, three blue against two red give 3/30 = 0.1.
float CaptureRules::NextFill(float fill, Count count) {
  if (count.blue > count.red) fill += static_cast<float>(count.blue) / SOLDIERS_FOR_FULL_STEP;
  if (count.red > count.blue) fill -= static_cast<float>(count.red) / SOLDIERS_FOR_FULL_STEP;
  return std::clamp(fill, -1.f, 1.f);
}

// A fill of 0.2 is 6 steps and earns; 0.1 is 3 steps and does not. An empty fill counts as even.
bool CaptureRules::EarnsCaptureScore(float fill) {
  const float held = std::abs(fill);
  return held < 1.f && Mathf::RoundToInt(held * SOLDIERS_FOR_FULL_STEP) % 2 == 0;
}

std::optional<NationID> CaptureRules::ClothNation(float fill) {
  if (fill < 0.f) return NationID::GER;
  if (fill > 0.f) return NationID::UK;
  return std::nullopt;
}

float CaptureRules::ClothHeight(float fill) { return std::abs(fill) * CLOTH_CLIMB + CLOTH_LOW; }

// Exact comparison works because the clamp in NextFill ends on exactly -1 or 1.
bool CaptureRules::HeldBy(float fill, std::string_view team) {
  return (team == "Red" && fill == -1.f) || (team == "Blue" && fill == 1.f);
}

// Not the negation of HeldBy: for any other team name both return false.
bool CaptureRules::LostSpawnFlag(float fill, std::string_view team) {
  return (team == "Red" && fill != -1.f) || (team == "Blue" && fill != 1.f);
}

CaptureRules::Wind CaptureRules::WindOf(WeatherCondition weather) {
  switch (weather) {
    case WeatherCondition::sunrisePartlyCloudy: return {{2.5f, 2.5f, -2.5f}, {2.5f, 2.5f, -2.5f}};
    case WeatherCondition::afternoonOvercast: return {{15.f, 8.f, -15.f}, {10.f, 8.f, -15.f}};
    case WeatherCondition::afternoonRain: return {{30.f, 15.f, -30.f}, {20.f, 15.f, -30.f}};
    default: return {{5.f, 5.f, -5.f}, {5.f, 5.f, -5.f}};
  }
}
