/*
 * Tallies players and bots by side, then settles a joiner's side from the totals: Smaller decides
 * when they differ, and the two TeamChoice methods differ only in how they break a tie.
 */
#include "match/TeamChoice.h"

#include <optional>

#include "engine/core/Random.h"

void TeamHeadcount::CountPlayer(std::string_view team) {
  if (team == "Red") ++redPlayers;
  if (team == "Blue") ++bluePlayers;
}

void TeamHeadcount::CountBot(std::string_view team) {
  if (team == "Red") ++redBots;
  if (team == "Blue") ++blueBots;
}

namespace {
// The side with fewer soldiers; none on a tie.
std::optional<std::string_view> Smaller(const TeamHeadcount& headcount) {
  // A bot weighs as much as a player: 3 players and 5 bots tie with 8 players.
  const int red = headcount.redPlayers + headcount.redBots;
  const int blue = headcount.bluePlayers + headcount.blueBots;
  if (red > blue) return "Blue";
  if (blue > red) return "Red";
  return std::nullopt;
}
}  // namespace

std::string_view TeamChoice::WhichTeamToJoin(const TeamHeadcount& headcount, RandomSource& random) {
  if (const std::optional<std::string_view> smaller = Smaller(headcount)) return *smaller;
  return random.Range(0, 2) == 0 ? "Red" : "Blue";
}

std::string_view TeamChoice::JoiningTeam(const TeamHeadcount& headcount, std::string_view asked) {
  // On a tie the result still points at the caller's text, which must outlive it.
  return Smaller(headcount).value_or(asked);
}
