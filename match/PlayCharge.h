#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The play-energy counter's date rules: the last free refill is kept under
// "PLAY_CHARGE_DATE" as a UTC time in month/day/year form with a 12-hour clock
// ("12/18/2026 1:52:18 AM"). The clock is passed in so the rules can be tested.
struct PlayCharge {
  using Clock = std::chrono::system_clock;
  static constexpr int STARTING_BOLTS = 10;
  static constexpr int WAIT_REWARD = 10;
  static constexpr int AD_REWARD = 2;
  static constexpr int ENOUGH_BOLTS = 6;

  static std::string FormatDate(Clock::time_point time);
  static std::optional<Clock::time_point> ParseDate(std::string_view text);

  // Stores the time when no date is stored yet.
  static void Check(Clock::time_point now);
  // Whole hours since the stored date, toward zero; 10 without one; 0 (and the date written
  // anew) when the stored text is no date.
  static int HoursPassed(Clock::time_point now);
  // The daily claim; on phones only once 24 hours have passed.
  static void WaitReward(Clock::time_point now, bool onPhone);
  static void AdReward();
};
