#pragma once
#include <optional>
#include <string>

#include "match/MatchState.h"

// What the host's match set-up takes from the settings store. The settings land in the
// match state; the rest, which other parts of the set-up act on, is returned.
struct MatchSettings {
  static constexpr float PhoneHostWaitTime = 4.f;

  // The "WeatherOverride" text as stored, before it becomes a weather pair.
  std::string weatherOverride = "none";
  // Present only when "AdminCode" is stored.
  std::optional<int> adminCode;
  // The "MatchMap" folder name as stored; the caller checks it before making a path of it.
  std::string customMapName;

  // Reads every key in the set-up's order; a missing key keeps the field's default. A phone
  // host always waits PhoneHostWaitTime; only the dedicated server reads "WaitTime".
  static MatchSettings Read(MatchState& state, bool isDedicatedServer);

  // A time or score limit, sync rate or ping limit below 1 would end the match every frame,
  // stall the transform sends or kick everyone, so such values count as 1.
  static int AtLeastOne(int value) { return value < 1 ? 1 : value; }
  // A negative damage factor would heal with every hit.
  static int NotNegative(int value) { return value < 0 ? 0 : value; }
};
