/*
 * These tests pin the rules by which soldiers near a flag move its fill between -1, held by Red,
 * and 1, held by Blue. One group feeds head counts into the fill step and checks its limits. The
 * others take a soldier's distance and health, or a finished fill, and check what follows: who
 * counts, who scores, who may spawn, and how the flag's cloth looks and blows. The rules are
 * called as static functions on plain values, so no scene or match has to exist.
 */
#include <gtest/gtest.h>

#include "world/CaptureRules.h"

namespace {
using Count = CaptureRules::Count;

// The step is the larger side's own number over 30, not its lead: 3 against 1 gives 0.1, not 2/30.
// The result is cut to the range -1 to 1, so 0.9 + 5/30 ends at 1.
TEST(CaptureRules, TheLargerSideMovesTheFillByItsOwnNumberOfSoldiers) {
  struct Case {
    Count count;
    float fill;
    float expected;
  } cases[] = {
      {{1, 3}, 0.f, 0.1f},       // 3 Blue against 1 Red: +3/30
      {{2, 2}, 0.4f, 0.4f},      // a tie leaves it
      {{4, 1}, 0.f, -4.f / 30},  // Red moves it by its own 4
      {{0, 0}, -0.5f, -0.5f},
      {{0, 5}, 0.9f, 1.f},   // kept at 1
      {{5, 0}, -0.9f, -1.f},  // and at -1
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CaptureRules::NextFill(c.fill, c.count), c.expected) << c.count.red << " red, " << c.count.blue;
}

TEST(CaptureRules, ThreeBlueSoldiersAloneHoldTheFlagFullyAfterTenSeconds) {
  float fill = 0.f;
  // Each turn of the loop stands for one second, since the fill step takes no time argument.
  for (int second = 0; second < 10; ++second) fill = CaptureRules::NextFill(fill, {0, 3});
  EXPECT_EQ(fill, 1.f) << "ten single-precision steps of 3/30 pass 1 and are kept at exactly 1";
  EXPECT_EQ(CaptureRules::ClothNation(fill), NationID::UK);
  EXPECT_EQ(CaptureRules::ClothHeight(fill), 10.f);
  EXPECT_TRUE(CaptureRules::HeldBy(fill, "Blue"));
}

// The distance limit is strict, so 29.9 m counts and exactly 30 m does not, and a health of 1 is
// enough.
TEST(CaptureRules, OnlyLivingSoldiersCloserThanThirtyMetresCountAndTheLobbyCountsForRed) {
  const Vector3 flag(10, 5, -20);
  EXPECT_TRUE(CaptureRules::Counts(flag, flag + Vector3(29.9f, 0, 0), 1));
  EXPECT_FALSE(CaptureRules::Counts(flag, flag + Vector3(0, 0, 30), 100)) << "exactly 30 m";
  EXPECT_FALSE(CaptureRules::Counts(flag, flag, 0)) << "health 0";
  Count count;
  for (const char* team : {"Blue", "Red", "Lobby"}) CaptureRules::Add(count, team);
  EXPECT_EQ(count.blue, 1);
  EXPECT_EQ(count.red, 2);
}

// The fill is taken in thirtieths, rounded, and earns when that number is even. A full flag is
// ruled out apart from this, since 30 thirtieths would be even too.
TEST(CaptureRules, TheCaptureScoreComesEveryOtherThirtiethOfANotFullFill) {
  struct Case {
    float fill;
    bool earns;
  } cases[] = {{0.f, true}, {1.f / 30, false}, {2.f / 30, true}, {-2.f / 30, true}, {-3.f / 30, false},
               {0.5f / 30, true},  // 0.5 rounds to the even 0
               {1.5f / 30, true},  // and 1.5 to the even 2
               {1.f, false},       {-1.f, false}};
  for (const Case& c : cases) EXPECT_EQ(CaptureRules::EarnsCaptureScore(c.fill), c.earns) << c.fill;
}

// Holding needs exactly 1 or -1, so a flag at 0.99 is already lost to Blue. "Lobby" adds to Red's
// count above, yet it neither holds a flag at -1 nor loses one at 0.
TEST(CaptureRules, ASideSpawnsOnlyAtAFlagItHoldsFullyAndHearsWhenItLosesIt) {
  EXPECT_TRUE(CaptureRules::LostSpawnFlag(-0.9f, "Red"));
  EXPECT_FALSE(CaptureRules::LostSpawnFlag(-1.f, "Red"));
  EXPECT_TRUE(CaptureRules::LostSpawnFlag(0.99f, "Blue"));
  EXPECT_FALSE(CaptureRules::LostSpawnFlag(0.f, "Lobby"));
  EXPECT_FALSE(CaptureRules::HeldBy(0.99f, "Blue"));
  EXPECT_FALSE(CaptureRules::HeldBy(1.f, "Red"));
  EXPECT_FALSE(CaptureRules::HeldBy(-1.f, "Lobby"));
  EXPECT_EQ(CaptureRules::ClothNation(-0.1f), NationID::GER);
  EXPECT_EQ(CaptureRules::ClothNation(0.f), std::nullopt) << "the cloth keeps its picture";
}

TEST(CaptureRules, TheClothsWindFollowsTheWeather) {
  EXPECT_EQ(CaptureRules::WindOf(WeatherCondition::afternoonRain).externalAcceleration, Vector3(30, 15, -30));
  EXPECT_EQ(CaptureRules::WindOf(WeatherCondition::afternoonRain).randomAcceleration, Vector3(20, 15, -30));
  EXPECT_EQ(CaptureRules::WindOf(WeatherCondition::afternoonOvercast).randomAcceleration, Vector3(10, 8, -15));
  EXPECT_EQ(CaptureRules::WindOf(WeatherCondition::sunrisePartlyCloudy).externalAcceleration, Vector3(2.5f, 2.5f, -2.5f));
  EXPECT_EQ(CaptureRules::WindOf(WeatherCondition::afternoonSnow).externalAcceleration, Vector3(5, 5, -5));
}
}  // namespace
