/*
 * Decides when the free refill may be claimed and adds bolts to the stored balance. The date of
 * the last claim lives in the settings as text, which FormatDate writes and ParseDate reads, so
 * the two must agree on the form. WaitReward looks at the balance first, then at the hours passed,
 * and writes a new date with each claim.
 */
#include "match/PlayCharge.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "frontend/GameSettings.h"
#include "match/GameUtility.h"

using namespace std::chrono;

std::string PlayCharge::FormatDate(Clock::time_point time) {
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  const int hour24 = static_cast<int>(clock.hours().count());
  // Hours 0 and 12 both show as 12, and 13 as 1, so 00:05:09 becomes "12:05:09 AM".
  const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  return std::to_string(static_cast<unsigned>(date.month())) + "/" + std::to_string(static_cast<unsigned>(date.day())) +
         "/" + std::to_string(static_cast<int>(date.year())) + " " + std::to_string(hour12) + ":" +
         NumberText::TwoDigits(static_cast<int>(clock.minutes().count())) + ":" +
         NumberText::TwoDigits(static_cast<int>(clock.seconds().count())) + (hour24 < 12 ? " AM" : " PM");
}

// Reads back what FormatDate writes, to the whole second; any other shape gives nothing.
std::optional<PlayCharge::Clock::time_point> PlayCharge::ParseDate(std::string_view text) {
  const std::vector<std::string> words = StringUtil::Split(StringUtil::Trim(text), ' ');
  if (words.size() != 3 || (words[2] != "AM" && words[2] != "PM")) return std::nullopt;
  const std::vector<std::string> dateParts = StringUtil::Split(words[0], '/');
  const std::vector<std::string> timeParts = StringUtil::Split(words[1], ':');
  if (dateParts.size() != 3 || timeParts.size() != 3) return std::nullopt;
  // The date fills entries 0 to 2 and the time 3 to 5, the order in which they are unpacked below.
  int numbers[6];
  for (int i = 0; i < 3; ++i) {
    const auto d = NumberText::ParseInt(dateParts[i]);
    const auto t = NumberText::ParseInt(timeParts[i]);
    if (!d || !t) return std::nullopt;
    numbers[i] = *d;
    numbers[3 + i] = *t;
  }
  const auto [month, day, yearValue, hour, minute, second] = numbers;
  // The ranges are checked before the casts to unsigned, which would turn a negative number into a
  // large one.
  if (month < 1 || month > 12 || day < 1 || day > 31 || yearValue < 1 || yearValue > 9999) return std::nullopt;
  if (hour < 1 || hour > 12 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const year_month_day date{year(yearValue), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // Catches days that pass the range test but are not in the month, such as 30 February.
  if (!date.ok()) return std::nullopt;
  // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 12 and
  // 1 PM is 13.
  const int hour24 = hour % 12 + (words[2] == "PM" ? 12 : 0);
  return sys_days(date) + hours(hour24) + minutes(minute) + seconds(second);
}

void PlayCharge::Check(Clock::time_point now) {
  if (GameSettings::PlayChargeDate.Stored()) return;
  GameSettings::PlayChargeDate.Write(FormatDate(now));
  Log::Info("[Bolt] you got " + std::to_string(STARTING_BOLTS) + " starting bolts");
}

int PlayCharge::HoursPassed(Clock::time_point now) {
  // This is below the 24 a phone needs, so a phone without a date is told that 14 hours are left.
  if (!GameSettings::PlayChargeDate.Stored()) return 10;
  if (const auto stored = ParseDate(GameSettings::PlayChargeDate.Read()))
    return static_cast<int>(duration_cast<hours>(now - *stored).count());
  Log::Info("[Bolt] date format was wrong.");
  // The unreadable text has to go first, because Check writes only when nothing is stored.
  GameSettings::PlayChargeDate.Delete();
  Check(now);
  return 0;
}

void PlayCharge::WaitReward(Clock::time_point now, bool onPhone) {
  // Stopping here leaves the date alone, so the hours keep adding up until the balance falls below
  // 6.
  if (GameUtility::PlayChargeBolt() >= ENOUGH_BOLTS) {
    Log::Info("[Bolt] you've got enough bolts.");
    return;
  }
  const int passed = HoursPassed(now);
  // Part hours are cut off, so 23 hours 59 minutes still waits. A stored date ahead of the clock
  // gives a negative count and a longer wait.
  if (passed <= 23 && onPhone) {
    Log::Info("[Bolt] " + std::to_string(24 - passed) + " hours left to get bolt.");
    return;
  }
  GameUtility::SetPlayChargeBolt(GameUtility::PlayChargeBolt() + WAIT_REWARD);
  // The next wait runs from this claim, so hours beyond 24 are not saved up.
  GameSettings::PlayChargeDate.Write(FormatDate(now));
  Log::Info("[Bolt][Reward] gained " + std::to_string(WAIT_REWARD) + " bolts, total " +
            std::to_string(GameUtility::PlayChargeBolt()));
}

// The date is not touched, so this reward does not delay the free claim.
void PlayCharge::AdReward() {
  GameUtility::SetPlayChargeBolt(GameUtility::PlayChargeBolt() + AD_REWARD);
  Log::Info("[Bolt][Reward] gained 2 bolts, total " + std::to_string(GameUtility::PlayChargeBolt()));
}
