/*
 * Checks the functions that work out what a player reads, hears and sees in a match: clock,
 * result, experience and vote texts, the area and vote rules, then blur, exposure and sound
 * levels. No session or network runs here: plain values go in, and the value that comes back is
 * compared. The expected texts hold exact line breaks, spaces and size tags, so a change of layout
 * breaks these tests too.
 */
#include <gtest/gtest.h>

#include "match/MatchLoop.h"
#include "match/ViewEffects.h"

namespace {
// Any waiting time above 0 hides the match time. Seconds are cut, not rounded, so 59.5 s reads
// 00:59, and the minutes do not wrap into hours: 6000 s is 100:00.
TEST(MatchLoopRules, TheClockShowsTheWaitingTimeThenTheMatchTimeInWholeMinutesAndSeconds) {
  EXPECT_EQ(MatchLoop::ClockText(4.f, 900.f), "waiting..\n00:04");
  EXPECT_EQ(MatchLoop::ClockText(0.4f, 900.f), "waiting..\n00:00") << "waiting still, however little is left";
  EXPECT_EQ(MatchLoop::ClockText(0.f, 900.f), "15:00");
  EXPECT_EQ(MatchLoop::ClockText(0.f, 59.5f), "00:59");
  EXPECT_EQ(MatchLoop::ClockText(0.f, 3599.9f), "59:59");
  EXPECT_EQ(MatchLoop::ClockText(0.f, 6000.f), "100:00");
}

TEST(MatchLoopRules, TheMatchEndsWhenTheTimeRunsOutOrASideReachesTheScoreLimit) {
  MatchState state;
  state.currentTime = 0.1f;
  EXPECT_FALSE(MatchLoop::IsOver(state));
  state.currentTime = 0.f;
  EXPECT_TRUE(MatchLoop::IsOver(state));
  // With time back on the clock only the scores decide: 199 is one short of the default limit of
  // 200, and reaching 200 is enough for either side.
  state.currentTime = 100.f;
  state.blueScore = 199;
  EXPECT_FALSE(MatchLoop::IsOver(state));
  state.redScore = 200;
  EXPECT_TRUE(MatchLoop::IsOver(state));
}

TEST(MatchLoopRules, TheResultNamesTheLocalTeamsOutcomeWithBluesScoreFirst) {
  struct Case {
    const char* team;
    int blue, red;
    std::optional<std::string> text;
  } cases[] = {
      {"Blue", 200, 198, "Victory\n\n200   -   198"}, {"Blue", 150, 200, "Defeat\n\n150   -   200"},
      {"Red", 150, 200, "Victory\n\n150   -   200"},  {"Red", 200, 198, "Defeat\n\n200   -   198"},
      {"Red", 40, 40, "Draw\n\n40   -   40"},          {"Blue", 0, 0, "Draw\n\n0   -   0"},
      {"Lobby", 12, 12, "Draw\n\n12   -   12"},       {"Lobby", 13, 12, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchLoop::ResultText(c.team, c.blue, c.red), c.text) << c.team;
}

TEST(MatchLoopRules, TheExperienceCountsUpOverTheNewTotalWithThousandsGrouped) {
  EXPECT_EQ(MatchLoop::ExperienceText(1500.f, 10000, false), "+1,500\n<size=14>11,500 Total XP</size>");
  // 10000 + 749.6 is 10749.6: the gain rounds up to 750 while the total is cut to 10,749, so the
  // two can differ by one.
  EXPECT_EQ(MatchLoop::ExperienceText(749.6f, 10000, false), "+750\n<size=14>10,749 Total XP</size>")
      << "the count is rounded, the total takes its whole part";
  EXPECT_EQ(MatchLoop::ExperienceText(0.2f, 0, false), "+\n<size=14> Total XP</size>") << "#,# writes 0 as nothing";
  EXPECT_NE(MatchLoop::ExperienceText(1500.f, 10000, true), MatchLoop::ExperienceText(1500.f, 10000, false));
  EXPECT_TRUE(MatchLoop::IsAprilFools(std::chrono::year(2031) / std::chrono::April / 1));
  EXPECT_FALSE(MatchLoop::IsAprilFools(std::chrono::year(2031) / std::chrono::April / 2));
  // The first day of another month shows that the day alone is not enough.
  EXPECT_FALSE(MatchLoop::IsAprilFools(std::chrono::year(2031) / std::chrono::March / 1));
}

TEST(MatchLoopRules, OnlyTheHorizontalPositionDecidesWhetherASoldierIsOutOfTheArea) {
  // Centre and size give x from -350 to 350 and z from -50 to 150. The heights 900 and -400 lie
  // far outside the box and still count as inside.
  const Bounds area({0, 25, 50}, {700, 130, 200});
  EXPECT_FALSE(MatchLoop::IsOutOfArea(area, {349, 900, 149}));
  EXPECT_FALSE(MatchLoop::IsOutOfArea(area, {-350, -400, -50})) << "on the faces";
  EXPECT_TRUE(MatchLoop::IsOutOfArea(area, {351, 25, 50}));
  EXPECT_TRUE(MatchLoop::IsOutOfArea(area, {0, 25, -51}));
  EXPECT_EQ(MatchLoop::ReturnCombatText(9.5f), "RETURN TO THE COMBAT AREA\n10");
  EXPECT_EQ(MatchLoop::ReturnCombatText(8.5f), "RETURN TO THE COMBAT AREA\n8") << "halves to even";
}

TEST(MatchLoopRules, TheVotePanelCountsDownInWholeSecondsAndHidesZeroCounts) {
  EXPECT_EQ(MatchLoop::VoteTitle("Snowy", 6.6f), "Vote by Snowy (7)");
  EXPECT_EQ(MatchLoop::VoteTitle("Snowy", 6.5f), "Vote by Snowy (6)") << "halves to even";
  EXPECT_EQ(MatchLoop::VoteTitle("Snowy", 7.5f), "Vote by Snowy (8)");
  // A count of 0 leaves the size tag in place with nothing in it.
  EXPECT_EQ(MatchLoop::VoteYesLabel(0), "\u2713<size=10></size>");
  EXPECT_EQ(MatchLoop::VoteYesLabel(11), "\u2713<size=10>11</size>");
  EXPECT_EQ(MatchLoop::VoteNoLabel(3), "<size=10>3</size>\u2715");
}

// Both conditions must hold: at least ten yes votes, and strictly more yes than no, so 10 to 10
// fails.
TEST(MatchLoopRules, AVoteKicksWithTenYesVotesOrMoreThatOutnumberTheNoVotes) {
  EXPECT_FALSE(MatchLoop::VoteKicks(9, 0));
  EXPECT_FALSE(MatchLoop::VoteKicks(10, 10));
  EXPECT_TRUE(MatchLoop::VoteKicks(10, 9));
  EXPECT_TRUE(MatchLoop::VoteKicks(11, 10));
}

// A yes anywhere wins over a no, even one that comes first, as in "no!yes". Punctuation parts
// words, while letters do not, so "know" and "yesterday" give no answer.
TEST(MatchLoopRules, AVoteAnswerIsAWholeWordOfTheChatText) {
  struct Case {
    const char* text;
    std::optional<bool> answer;
  } cases[] = {
      {"voted yes", true}, {"yes", true},     {"no", false},           {"voted no", false},
      {"yes, no", true},   {"no!yes", true},  {"no way", false},       {"Snowy", std::nullopt},
      {"I know", std::nullopt}, {"yesterday", std::nullopt}, {"hi", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchLoop::ReadVoteAnswer(c.text), c.answer) << c.text;
}

// The cut-off falls in proportion, 22000 * (1 - 0.5) = 11000, down to a floor of 200. The ringing
// is the part above 1, held at 1 at most.
TEST(ViewEffects, MufflingLowersTheCutOffAndRingsTheEarsBeyondOne) {
  EXPECT_FLOAT_EQ(ViewEffects::LowpassCutoff(0.f), 22000.f);
  EXPECT_FLOAT_EQ(ViewEffects::LowpassCutoff(0.5f), 11000.f);
  EXPECT_FLOAT_EQ(ViewEffects::LowpassCutoff(1.5f), 200.f);
  EXPECT_FLOAT_EQ(ViewEffects::EarRingVolume(0.9f), 0.f);
  EXPECT_FLOAT_EQ(ViewEffects::EarRingVolume(1.25f), 0.25f);
  EXPECT_FLOAT_EQ(ViewEffects::EarRingVolume(3.f), 1.f);
}

TEST(ViewEffects, TheBlurFollowsTheLookOnlyWhileDeployed) {
  // The same look is changed step by step, so each expectation below rests on the assignments made
  // before it.
  ViewEffects::Look look{false, false, 1.f, 1.f, 0.f, 2.f, 0.5f};
  EXPECT_EQ(ViewEffects::BlurTarget(look).target, Vector2::zero);
  look.deployed = true;
  const ViewEffects::Blur walking = ViewEffects::BlurTarget(look);
  EXPECT_EQ(walking.target, Vector2(1.f + 0.8f, -2.f + 0.5f)) << "suppression counts up to 1";
  EXPECT_EQ(walking.edge, 0.2f);
  look.aiming = true;
  look.suppression = -3.f;
  const ViewEffects::Blur aiming = ViewEffects::BlurTarget(look);
  EXPECT_EQ(aiming.target, Vector2(1.5f, 0.5f));
  EXPECT_EQ(aiming.edge, 0.5f);
}

// The results fit the angle divided by 60 and held between -0.25 and 1: 30 gives 0.5, 90 stops at
// 1, and -60 stops at -0.25.
TEST(ViewEffects, LookingDownBrightensAndSnowOnlyDarkensByAQuarterAtMost) {
  EXPECT_EQ(ViewEffects::ExposureTarget(false, 60.f, 0.f, false), 0.f);
  EXPECT_FLOAT_EQ(ViewEffects::ExposureTarget(true, 30.f, 0.f, false), 0.5f);
  EXPECT_FLOAT_EQ(ViewEffects::ExposureTarget(true, 90.f, 0.f, false), 1.f);
  EXPECT_FLOAT_EQ(ViewEffects::ExposureTarget(true, -60.f, 0.f, false), -0.25f);
  EXPECT_FLOAT_EQ(ViewEffects::ExposureTarget(true, 12.f, 6.f, true), -0.1f);
  EXPECT_FLOAT_EQ(ViewEffects::ExposureTarget(true, -60.f, 0.f, true), -0.25f);
}

// At 400 from the middle the volume is 0.5 at height 0 and loses 0.01 per unit of height: 20 up
// gives 0.3, and 60 up would give -0.1, so it is held at 0.
TEST(ViewEffects, TheSeaIsHeardAwayFromTheMiddleAndLowDown) {
  EXPECT_EQ(ViewEffects::SeaVolume({0, 10, 0}, 3.f), 0.f);
  EXPECT_FLOAT_EQ(ViewEffects::SeaVolume({400, 0, 0}, 3.f), 0.5f);
  EXPECT_FLOAT_EQ(ViewEffects::SeaVolume({400, -20, 0}, 3.f), 0.5f) << "below the water counts as at it";
  EXPECT_FLOAT_EQ(ViewEffects::SeaVolume({400, 20, 0}, 3.f), 0.3f);
  EXPECT_EQ(ViewEffects::SeaVolume({400, 60, 0}, 3.f), 0.f) << "silence below 0";
}
}  // namespace
