/*
 * Builds one line of text by appending suffixes to the map name in a fixed order.
 */
#include "match/ServerName.h"

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

std::string ServerName::GetMapName(std::string_view sceneName, std::string_view customMapName,
                                   const MatchState& state) {
  std::string name = customMapName.empty() ? StringUtil::ToUpper(sceneName) : std::string(customMapName);
  name += state.matchType == MatchType::conquest ? " - CONQUEST" : " - TEAM DEATH-MATCH";
  if (state.friendlyFire) name += " - FRIENDLY FIRE";
  if (state.DAMAGE_FACTOR > 1) name += " - DAMAGE " + NumberText::Int(state.DAMAGE_FACTOR) + "x";
  // The limit is inclusive: conquest with friendly fire, damage 2 and a limit of 200 ends in " -
  // CONQUEST - FRIENDLY FIRE - DAMAGE 2x - MAX PING 200".
  if (state.maxPing <= ShownPingLimit) name += " - MAX PING " + NumberText::Int(state.maxPing);
  return name;
}
