/*
 * Holds the rules and texts of a running match: clock, end and result, experience, play area and
 * kick votes. The functions keep no state and work from their arguments, so the caller owns timers
 * and scores; only IsAprilFoolsToday looks elsewhere, at the system clock.
 */
#include "match/MatchLoop.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"

namespace {
constexpr std::string_view EXPERIENCE_ENDING = " Total XP</size>";
// The holiday's ending of the experience line.
constexpr std::string_view APRIL_FOOLS_ENDING = " Total Turnips</size>";
constexpr std::string_view SCORE_SEPARATOR = "   -   ";

// Bytes from 0x80 up count as letters, so a UTF-8 character is not split. The cast is needed
// because isalnum is undefined for negative values.
bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// Compares whole words and is case-sensitive: "no" is not found in "know" or "No".
bool HasWord(std::string_view text, std::string_view word) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !WordCharacter(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && WordCharacter(text[i])) ++i;
    if (text.substr(start, i - start) == word) return true;
  }
  return false;
}
}  // namespace

std::string MatchLoop::TimeText(float seconds) {
  // Both parts are cut, not rounded: 125.7 seconds give 2 minutes and 5 seconds.
  const int minutes = static_cast<int>(seconds / 60.f);
  const int rest = static_cast<int>(seconds - 60.f * static_cast<float>(minutes));
  return NumberText::TwoDigits(minutes) + ":" + NumberText::TwoDigits(rest);
}

std::string MatchLoop::ClockText(float waitTimer, float currentTime) {
  if (waitTimer != 0.f) return "waiting..\n" + TimeText(waitTimer);
  return TimeText(currentTime);
}

bool MatchLoop::IsOver(const MatchState& state) {
  return state.currentTime <= 0.f || state.redScore >= state.MAX_SCORE || state.blueScore >= state.MAX_SCORE;
}

std::optional<std::string> MatchLoop::ResultText(std::string_view team, int blueScore, int redScore) {
  std::string headline;
  // A draw is settled before the team is looked at, so a player of neither team gets a text only
  // then.
  if (blueScore == redScore)
    headline = "Draw\n\n";
  else if (team == "Blue")
    headline = blueScore > redScore ? "Victory\n\n" : "Defeat\n\n";
  else if (team == "Red")
    headline = redScore > blueScore ? "Victory\n\n" : "Defeat\n\n";
  else
    return std::nullopt;
  return headline + NumberText::Int(blueScore) + std::string(SCORE_SEPARATOR) + NumberText::Int(redScore);
}

std::string MatchLoop::ExperienceText(float countedScore, int storedTotal, bool aprilFools) {
  // Widened before adding, so a large stored total cannot overflow an int.
  const int64_t total = static_cast<int64_t>(storedTotal) + static_cast<int64_t>(countedScore);
  return "+" + NumberText::Grouped(Mathf::RoundToInt(countedScore)) + "\n<size=14>" + NumberText::Grouped(total) +
         std::string(aprilFools ? APRIL_FOOLS_ENDING : EXPERIENCE_ENDING);
}

bool MatchLoop::IsAprilFools(std::chrono::year_month_day date) {
  return date.month() == std::chrono::April && date.day() == std::chrono::day(1);
}

bool MatchLoop::IsAprilFoolsToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return false;
  // tm_mon counts from 0, so 3 is April.
  return local.tm_mon == 3 && local.tm_mday == 1;
}

bool MatchLoop::IsOutOfArea(const Bounds& playArea, Vector3 position) {
  // The height is replaced by the area's own centre, so only x and z can put a position outside.
  return !playArea.Contains(Vector3(position.x, playArea.center.y, position.z));
}

std::string MatchLoop::ReturnCombatText(float countdown) {
  return "RETURN TO THE COMBAT AREA\n" + NumberText::Rounded(countdown, 0);
}

std::string MatchLoop::VoteTitle(std::string_view initiator, float timeLeft) {
  return "Vote by " + std::string(initiator) + " (" + NumberText::Rounded(timeLeft, 0) + ")";
}

std::string MatchLoop::VoteYesLabel(int votes) {
  // With no votes the number is left blank instead of showing 0.
  return "\u2713<size=10>" + (votes != 0 ? NumberText::Int(votes) : std::string()) + "</size>";
}

std::string MatchLoop::VoteNoLabel(int votes) {
  return "<size=10>" + (votes != 0 ? NumberText::Int(votes) : std::string()) + "</size>\u2715";
}

// A tie does not kick, even with enough yes votes.
bool MatchLoop::VoteKicks(int yes, int no) { return yes >= VOTES_TO_KICK && yes > no; }

std::optional<bool> MatchLoop::ReadVoteAnswer(std::string_view text) {
  // Tested first, so an answer holding both words counts as yes.
  if (HasWord(text, "yes")) return true;
  if (HasWord(text, "no")) return false;
  return std::nullopt;
}
