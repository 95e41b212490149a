#pragma once
#include <string_view>

class RandomSource;

// The soldiers of each side as a joining client sees them: registered players and bots
// alike. Teams other than "Red" and "Blue" (the joiner's own "Lobby") count on neither side.
struct TeamHeadcount {
  int redPlayers = 0;
  int bluePlayers = 0;
  int redBots = 0;
  int blueBots = 0;

  void CountPlayer(std::string_view team);
  void CountBot(std::string_view team);
};

struct TeamChoice {
  // The side with fewer soldiers; on a tie "Red" or "Blue" with equal chance.
  static std::string_view WhichTeamToJoin(const TeamHeadcount& headcount, RandomSource& random);
  // The host's answer to a joiner's request, judged on the sides as the host has them when
  // it lands: the joiner chose on what it knew when it asked, and the host's bots may have
  // filled that side since. The side with fewer soldiers; on a tie the side asked for.
  static std::string_view JoiningTeam(const TeamHeadcount& headcount, std::string_view asked);
};
