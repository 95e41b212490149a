/*
 * Checks the menu's rules that need neither scene nor store: stepping a setting through its range,
 * splitting the address field, cleaning a user name, and counting down a ban. Each rule gets its
 * whole input as arguments and returns its result. The tests therefore concentrate on the ends of
 * ranges and on malformed text.
 */
#include <gtest/gtest.h>

#include "frontend/MenuRules.h"

namespace {
using namespace std::chrono;

TEST(MenuRules, SteppersWrapAroundTheirRanges) {
  std::vector<int> tanks;
  // Each result is the next start, so twelve steps go once round the range and back to 0.
  for (int t = 0, i = 0; i < 12; ++i) tanks.push_back(t = MenuRules::StepMaxVehicle(t, 1));
  EXPECT_EQ(tanks, (std::vector<int>{2, 4, 6, 8, 10, 12, 16, 20, 24, 28, 32, 0}));
  EXPECT_EQ(MenuRules::StepMaxVehicle(0, -1), 32);
  // The step at 12 is 4 in both directions, so going down leads to 8 and passes over 10, which
  // going up does visit.
  EXPECT_EQ(MenuRules::StepMaxVehicle(12, -1), 8);
  EXPECT_EQ(MenuRules::StepMatchTime(50, 5), 5);
  EXPECT_EQ(MenuRules::StepMatchTime(5, -5), 50);
  EXPECT_EQ(MenuRules::StepMatchType(1, 1), 0);
  EXPECT_EQ(MenuRules::StepMatchType(0, -1), 1);
  EXPECT_EQ(MenuRules::StepDamageFactor(1, -1), 10);
  EXPECT_EQ(MenuRules::StepNpcDifficulty(3, 1), 0);
  EXPECT_EQ(MenuRules::DifficultyLabel(7), "VERY HARD");
}

// Without a port the default 7777 is used. An address of three parts or the port 7 is still used
// but not stored, and a port that is no number or out of range gives none at all.
TEST(MenuRules, TheAddressFieldIsUsedButStoredOnlyWhenItLooksWhole) {
  struct Case {
    const char* field;
    const char* address;
    std::optional<int> port;
    bool store;
  } cases[] = {
      {"10.0.0.5:7777", "10.0.0.5", 7777, true}, {"1.2.3:7777", "1.2.3", 7777, false},
      {"10.0.0.5:7", "10.0.0.5", 7, false},       {"10.0.0.5", "10.0.0.5", 7777, true},
      {"1.2.3", "1.2.3", 7777, false},
      {"10.0.0.5:99999", "10.0.0.5", std::nullopt, false}, {"10.0.0.5:abc", "10.0.0.5", std::nullopt, false},
      {"10.0.0.5:-1", "10.0.0.5", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto parsed = MenuRules::ParseAddressField(c.field, 7777);
    EXPECT_EQ(parsed.address, c.address) << c.field;
    EXPECT_EQ(parsed.port, c.port) << c.field;
    EXPECT_EQ(parsed.store, c.store) << c.field;
  }
  EXPECT_EQ(MenuRules::CleanUserName("A/B:C"), "ABC");
}

TEST(MenuRules, TheBanMarkCountsWholeDaysDownToTheSingularDay) {
  const year_month_day today{year(2026), month(12), day(27)};
  const year_month_day mark{sys_days(today) + days(4)};
  EXPECT_EQ(MenuRules::ShortDate(mark), "12/31/2026");
  EXPECT_EQ(MenuRules::ParseShortDate("12/31/2026"), mark);
  for (int passed = 0; passed <= 4; ++passed)
    EXPECT_EQ(MenuRules::DaysLeft(year_month_day{sys_days(today) + days(passed)}, mark), 4 - passed);
  EXPECT_NE(MenuRules::BanLockText(1).find(">1 day</color>"), std::string::npos);
  EXPECT_NE(MenuRules::BanLockText(3).find(">3 days</color>"), std::string::npos);
  // Covers an empty text, day and month swapped, a day February does not have, a missing year,
  // letters, and a thirteenth month.
  for (const char* bad : {"", "31/12/2026", "2/30/2026", "12/31", "a/b/c", "13/1/2026"})
    EXPECT_FALSE(MenuRules::ParseShortDate(bad)) << bad;
}
}  // namespace
