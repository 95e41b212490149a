#include "match/TeamChoice.h"

#include "engine/core/Random.h"

void TeamHeadcount::CountPlayer(std::string_view team) {
  if (team == "Red") ++redPlayers;
  if (team == "Blue") ++bluePlayers;
}

void TeamHeadcount::CountBot(std::string_view team) {
  if (team == "Red") ++redBots;
  if (team == "Blue") ++blueBots;
}

std::string_view TeamChoice::WhichTeamToJoin(const TeamHeadcount& headcount, RandomSource& random) {
  const int red = headcount.redPlayers + headcount.redBots;
  const int blue = headcount.bluePlayers + headcount.blueBots;
  if (red > blue) return "Blue";
  if (blue > red) return "Red";
  return random.Range(0, 2) == 0 ? "Red" : "Blue";
}
