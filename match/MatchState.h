#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class MatchType { teamMatch = 0, conquest = 1 };

inline constexpr std::array<std::string_view, 2> MatchTypeNames = {"teamMatch", "conquest"};

inline std::string EnumName(MatchType type) {
  const auto index = static_cast<int>(type);
  if (index >= 0 && index < static_cast<int>(MatchTypeNames.size())) return std::string(MatchTypeNames[index]);
  return std::to_string(index);
}

inline std::optional<MatchType> ParseMatchType(std::string_view text) {
  for (size_t i = 0; i < MatchTypeNames.size(); ++i)
    if (MatchTypeNames[i] == text) return static_cast<MatchType>(i);
  return std::nullopt;
}

// The match controller's settings, clocks and scores that the host decides and that travel
// to clients in the match data and score update texts. The controller holds these fields
// under these names; the texts' codecs read and write them.
struct MatchState {
  // Settings: the host's from the settings store, a client's from the match data text.
  MatchType matchType = MatchType::teamMatch;
  bool setupMatch = false;
  bool allowVotekick = true;
  bool allowFlyCam = true;
  bool mapDestruction = true;
  bool friendlyFire = false;
  int MAX_VEHICLE = 4;
  int DAMAGE_FACTOR = 1;
  int maxPing = 300;
  int transformSyncRate = 6;
  bool OPTIMIZE_NETWORK = true;
  int MAX_TIME = 15;
  int MAX_SCORE = 200;

  // Clocks in seconds; a client's follow the host's score update text.
  float waitTimer = 15.f;
  float currentTime = 15.f * 60.f;

  int blueScore = 0;
  int redScore = 0;
};

// One capture flag as the texts see it: the flag object's name and its fill, from -1 (held
// by "Red") to +1 (held by "Blue").
struct FlagState {
  std::string name;
  float flagFill = 0.f;
};
