#pragma once
#include <string>
#include <string_view>

#include "match/MatchState.h"

// The server's name in the LAN answer and the web server list: the map, then the match type
// and whichever of friendly fire, a damage factor above 1 and a ping limit of at most 200 ms
// apply.
struct ServerName {
  static constexpr int ShownPingLimit = 200;

  // `sceneName` is the match scene as the session holds it, written in upper case; a custom
  // map's name replaces it, unchanged.
  static std::string GetMapName(std::string_view sceneName, std::string_view customMapName, const MatchState& state);
};
