/*
 * Answers deploy, class and team questions from the arguments alone; nothing is remembered between
 * calls, so the caller keeps counts such as switchesSoFar. ClassCheck leans on ClassCap, and
 * BaseSpread yields the non-negative half length that InSpawnArea can take for a team base.
 */
#include "match/RespawnRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "match/GameUtility.h"

namespace {
// The jitter's reach on the diagonal, with a metre to spare for the rounding of the text.
const float SPAWN_REACH = RespawnRules::DEPLOY_JITTER * std::sqrt(2.f) + 1.f;
// A deploy drops onto whatever lies under its point: roofs and slopes, not the sky.
constexpr float SPAWN_HEIGHT_BAND = 50.f;
// The widest draw of a spread around a team base.
constexpr int SPREAD_DRAW = 5;
constexpr float BUTTON_FILL_RATE = 0.125f;
constexpr int MARKER_BASE_HEIGHT = 480;
constexpr float MARKER_SMALL_SCALE = 0.5f;
constexpr float MARKER_MAX_SCALE = 2.f;
constexpr int JOKE_DRAW = 50;

ClassRole Replaced(ClassRole current, ClassRole capped) { return current == capped ? ClassRole::assault : current; }
}  // namespace

float RespawnRules::DeployFill(float respawnTimer) {
  // At 6 seconds left, (8 - 6) * 0.125 gives 0.25; a timer below zero is clamped to full.
  return Mathf::Clamp01((RESPAWN_TIME - respawnTimer) * BUTTON_FILL_RATE);
}

float RespawnRules::SpawnMarkerScale(int screenHeight) {
  if (screenHeight < MARKER_BASE_HEIGHT) return MARKER_SMALL_SCALE;
  // Integer division keeps whole steps: 959 pixels give 1, 960 give 2, and taller screens stay at
  // 2.
  return std::min(static_cast<float>(screenHeight / MARKER_BASE_HEIGHT), MARKER_MAX_SCALE);
}

std::string_view RespawnRules::DeployLabel(int draw) { return draw == JOKE_DRAW ? "DEKORV" : "DEPLOY"; }

int RespawnRules::ClassCap(int players, float share) {
  const float wanted = Mathf::Round(static_cast<float>(players) * share);
  // For 4 players and a share of 0.2, 0.8 rounds to 1 and is raised to 2.
  return std::clamp(static_cast<int>(wanted), MIN_CLASS_CAP, MAX_CLASS_CAP);
}

RespawnRules::ClassChoice RespawnRules::ClassCheck(ClassRole chosen, ClassRole current, int players, int supports,
                                                   int scouts) {
  ClassChoice choice{chosen, {}};
  // A count equal to the cap still passes; only a larger one refuses the choice.
  if (chosen == ClassRole::support && supports > ClassCap(players, SUPPORT_SHARE)) {
    choice.role = Replaced(current, ClassRole::support);
    choice.messages.push_back("Too many support players!");
  }
  // Tests the role left by the support check, not the one chosen: a scout refused support stays
  // scout and may then be moved to assault, with both messages.
  if (choice.role == ClassRole::scout && scouts > ClassCap(players, SCOUT_SHARE)) {
    choice.role = Replaced(current, ClassRole::scout);
    choice.messages.push_back("Too many scout players!");
  }
  return choice;
}

RespawnRules::TeamSwitch RespawnRules::SwitchTeam(bool deployed, std::string_view current, std::string_view target,
                                                  bool deploying, int targetCount, int othersCount,
                                                  int switchesSoFar) {
  TeamSwitch decision;
  if (deployed) return decision;
  if (current == target) {
    decision.refusal = "you're already in " + std::string(target) + " team.";
  } else if (deploying) {
    decision.refusal = "camera is still in transition.";
  } else if (targetCount > othersCount) {
    // Equal sides still allow the switch: 5 against 5 passes, 6 against 5 does not.
    decision.refusal = "the " + std::string(target) + " team is full!";
  } else {
    // Counted even when an earlier switch keeps this one from being sent.
    decision.counted = true;
    decision.send = switchesSoFar == 0;
    if (!decision.send) decision.refusal = "you can't change team anymore.";
  }
  return decision;
}

float RespawnRules::BaseSpread(float baseScaleX) {
  return std::fabs(GameUtility::SpawnOffset(SPREAD_DRAW, baseScaleX));
}

bool RespawnRules::InSpawnArea(Vector3 point, Vector3 center, Vector3 axis, float halfLength) {
  if (std::fabs(point.y - center.y) > SPAWN_HEIGHT_BAND) return false;
  // Flattened before normalising, so that the distance along it is in horizontal metres.
  Vector3 flatAxis(axis.x, 0.f, axis.z);
  flatAxis = flatAxis.normalized();
  const Vector3 offset(point.x - center.x, 0.f, point.z - center.z);
  // Finds the nearest point of the segment; a half length of 0 leaves a circle around the centre.
  // std::clamp needs a half length that is not negative.
  const float along = std::clamp(Vector3::Dot(offset, flatAxis), -halfLength, halfLength);
  return (offset - flatAxis * along).magnitude() <= SPAWN_REACH;
}
