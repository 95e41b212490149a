/*
 * Checks the play charge: its date text, the timed reward and the ad reward. Every time is passed
 * in as an argument, so a day goes by without waiting. The bolts are read and set through
 * GameUtility, while the date lives in the settings store and is shared by the calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "match/GameUtility.h"
#include "match/PlayCharge.h"

namespace {
using namespace std::chrono;

// Takes the hour on the 24-hour clock; sys_days counts in UTC, so no local time zone shifts the
// result.
PlayCharge::Clock::time_point At(int y, unsigned m, unsigned d, int h, int min, int s = 0) {
  return sys_days(year_month_day{year(y), month(m), day(d)}) + hours(h) + minutes(min) + seconds(s);
}

struct PlayChargeTest : ::testing::Test {
  Engine engine;
};

TEST_F(PlayChargeTest, TheDateIsWrittenInTheTwelveHourFormAndReadBack) {
  EXPECT_EQ(PlayCharge::FormatDate(At(2026, 12, 18, 1, 52, 18)), "12/18/2026 1:52:18 AM");
  EXPECT_EQ(PlayCharge::FormatDate(At(2026, 12, 18, 0, 5, 0)), "12/18/2026 12:05:00 AM");
  EXPECT_EQ(PlayCharge::FormatDate(At(2026, 12, 18, 13, 0, 0)), "12/18/2026 1:00:00 PM");
  for (auto t : {At(2026, 12, 18, 1, 52, 18), At(2026, 1, 1, 0, 0), At(2026, 6, 30, 12, 0), At(2030, 2, 28, 23, 59, 59)})
    EXPECT_EQ(PlayCharge::ParseDate(PlayCharge::FormatDate(t)), t);
  // Refused are a missing time, a month 13, a 30 February, an hour 0 and a marker other than AM or
  // PM.
  for (const char* bad : {"", "12/18/2026", "13/1/2026 1:00:00 AM", "2/30/2026 1:00:00 PM", "1/1/2026 0:00:00 AM",
                          "1/1/2026 1:00:00 XM"})
    EXPECT_FALSE(PlayCharge::ParseDate(bad)) << bad;
}

TEST_F(PlayChargeTest, AFreshInstallStartsWithTenAndThePhoneWaitsADay) {
  const auto start = At(2026, 12, 18, 1, 0);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 10);
  PlayCharge::Check(start);
  EXPECT_EQ(PlayCharge::HoursPassed(start), 0);
  GameUtility::SetPlayChargeBolt(5);
  // 23 h 59 min is one minute short of the day, so the 5 bolts stay; at 24 h the reward of 10
  // makes 15.
  PlayCharge::WaitReward(start + hours(23) + minutes(59), true);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 5) << "one hour left on a phone";
  PlayCharge::WaitReward(start + hours(24), true);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 15);
  EXPECT_EQ(PlayCharge::HoursPassed(start + hours(24)), 0) << "the day restarts";
  PlayCharge::WaitReward(start + hours(25), true);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 15) << "enough bolts";
}

TEST_F(PlayChargeTest, ADesktopClaimsAtOnceAdsAddTwoAndBadDatesAreReplaced) {
  const auto now = At(2026, 12, 18, 10, 0);
  GameUtility::SetPlayChargeBolt(5);
  PlayCharge::Check(now);
  PlayCharge::WaitReward(now, false);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 15);
  // 99 + 2 would be 101, so the result shows the ceiling of 100.
  GameUtility::SetPlayChargeBolt(99);
  PlayCharge::AdReward();
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 100);
  // HoursPassed also writes: an unreadable date is replaced with the given time, and the count
  // starts at 0.
  SettingsStore::SetString("PLAY_CHARGE_DATE", "not a date");
  EXPECT_EQ(PlayCharge::HoursPassed(now), 0);
  EXPECT_EQ(SettingsStore::GetString("PLAY_CHARGE_DATE"), PlayCharge::FormatDate(now));
  // The gap is -2.5 hours and is cut toward zero to -2; rounding down would give -3.
  SettingsStore::SetString("PLAY_CHARGE_DATE", PlayCharge::FormatDate(now + hours(2) + minutes(30)));
  EXPECT_EQ(PlayCharge::HoursPassed(now), -2) << "a date in the future counts down";
}
}  // namespace
