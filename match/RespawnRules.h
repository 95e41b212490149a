#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The rules of the deploy screen and of the team and class choices, as plain functions that
// the local device and the host both apply.
struct RespawnRules {
  // Seconds from a death to the next deploy; the deploy button fills over the last 8.
  static constexpr float RESPAWN_TIME = 8.f;
  static constexpr float DEPLOY_BAR_SPEED = 5.f;
  // A deploy lands within this many metres of its point along x and along z.
  static constexpr float DEPLOY_JITTER = 5.f;
  static constexpr float SUPPORT_SHARE = 0.2f;
  static constexpr float SCOUT_SHARE = 0.35f;
  static constexpr int MIN_CLASS_CAP = 2;
  static constexpr int MAX_CLASS_CAP = 999;

  // The deploy button's fill for the countdown left: full once deploying is allowed.
  static float DeployFill(float respawnTimer);
  // The spawn marker's scale on a screen this many pixels high.
  static float SpawnMarkerScale(int screenHeight);
  // The deploy button's label for a draw in 0..99: the joke label for 50.
  static std::string_view DeployLabel(int draw);

  // How many may hold a capped class among this many players: the share rounded half to
  // even in single precision, within 2..999.
  static int ClassCap(int players, float share);
  struct ClassChoice {
    ClassRole role = ClassRole::assault;
    // The screen messages of the caps that refused it, in order.
    std::vector<std::string_view> messages;
  };
  // The class a player of class `current` gets for choosing `chosen`, `supports` and
  // `scouts` counting the holders among `players` (the chooser with its current class).
  static ClassChoice ClassCheck(ClassRole chosen, ClassRole current, int players, int supports, int scouts);

  // A team switch as the switching player's side sees it. `targetCount` counts the soldiers
  // of the team asked for, `othersCount` every other soldier (the switcher among them).
  struct TeamSwitch {
    // The switch counts against the one a match scene allows.
    bool counted = false;
    bool send = false;
    // Why it was refused; empty when it was not, or when it was refused silently.
    std::string refusal;
  };
  static TeamSwitch SwitchTeam(bool deployed, std::string_view current, std::string_view target, bool deploying,
                               int targetCount, int othersCount, int switchesSoFar);

  // Whether a deploy point lies where a deploy at a spawn point may land: around the segment
  // of `halfLength` metres each way along `axis` through `center` (a team base's spread,
  // 0 for a flag), within the jitter horizontally and a band of heights.
  static bool InSpawnArea(Vector3 point, Vector3 center, Vector3 axis, float halfLength);
  // How far along its right axis a deploy spreads around a team base of this x scale.
  static float BaseSpread(float baseScaleX);
};
