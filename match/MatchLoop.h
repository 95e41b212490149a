#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"
#include "match/MatchState.h"

// The match loop's rules as plain functions: the clock text, the end of the match, the
// result and experience texts, the out-of-area test and the vote kick's texts and count.
struct MatchLoop {
  static constexpr float FAST_TICK = 0.1f;
  static constexpr float SLOW_TICK = 0.5f;
  static constexpr float SYNC_TICK = 3.f;
  // Game seconds in a match scene after which the player has played long enough.
  static constexpr float PLAYED_ENOUGH_TIME = 120.f;
  // After the mark the counter starts so far below that it does not come again this match.
  static constexpr float PLAYED_ENOUGH_RESET = -9999.f;
  static constexpr size_t PLAYERS_TO_SPEND_CHARGE = 3;
  static constexpr float RESULT_TIME = 4.f;
  static constexpr float RESTART_TIME = 6.f;
  static constexpr float RETURN_COMBAT_TIME = 10.f;
  static constexpr float RETURN_COMBAT_REPEAT = 10.4f;
  static constexpr int BOUNDS_DAMAGE = 100;
  static constexpr float VOTE_TIME = 10.f;
  static constexpr int VOTES_TO_KICK = 10;
  static constexpr float VOTE_KICK_DELAY = 3.f;

  // Minutes and seconds as "{0:00}:{1:00}", each the whole part.
  static std::string TimeText(float seconds);
  // "waiting..", a line feed and the waiting time while it runs; then the match time alone.
  static std::string ClockText(float waitTimer, float currentTime);

  // The time has run out or a side has reached the score limit.
  static bool IsOver(const MatchState& state);
  // Victory, Defeat or Draw for the local player's team, then blue's score and red's; a
  // player still in the lobby has a text only for a draw.
  static std::optional<std::string> ResultText(std::string_view team, int blueScore, int redScore);
  // The counting experience: "+" and the points so far over the new total.
  static std::string ExperienceText(float countedScore, int storedTotal, bool aprilFools);
  // On 1 April of the device's calendar the result plays a joke.
  static bool IsAprilFools(std::chrono::year_month_day date);
  static bool IsAprilFoolsToday();

  // Only the horizontal position counts: the point is tested at the box's centre height.
  static bool IsOutOfArea(const Bounds& playArea, Vector3 position);
  // The warning over the countdown, in whole seconds.
  static std::string ReturnCombatText(float countdown);

  // "Vote by", the initiator and the seconds left in parentheses.
  static std::string VoteTitle(std::string_view initiator, float timeLeft);
  // The button labels; a count of 0 shows as nothing.
  static std::string VoteYesLabel(int votes);
  static std::string VoteNoLabel(int votes);
  // At least ten yes votes, and more than the no votes.
  static bool VoteKicks(int yes, int no);
  // A chat text's answer to a running vote, read from its words (the sender's name is not
  // part of it): a whole word "yes" is a yes, else a whole word "no" is a no; none otherwise.
  static std::optional<bool> ReadVoteAnswer(std::string_view text);
};
