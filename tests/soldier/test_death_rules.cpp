// How a soldier falls when it dies: by its stance, its speed and where its attacker stands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "soldier/DeathRules.h"

namespace {
// Feeds fixed tables of inputs to pure functions and compares the chosen animation state with the
// expected one, so no scene or peer is needed. The first test covers a moving soldier alone, from
// its yaw to one of the moving falls. The second goes through the whole choice, which takes the
// prone flag first, then the speed, then the attacker's direction, and ends with the yaw helper
// that feeds the moving case.
TEST(DeathRules, AFastSoldierFallsTheWayItMovedByQuartersOfNinetyTwoDegreesRoundedHalfToEven) {
  struct Case {
    float yaw;
    std::string_view state;
  };
  // Ties show the rounding: 46 / 92 is 0.5 and goes to 0, 138 / 92 is 1.5 and goes to 2, 230 / 92
  // is 2.5 and also goes to 2. Quarter 1, to the right, shares the front fall, and 322 / 92 = 3.5
  // goes to 4, which wraps round to the front.
  for (const Case c : std::vector<Case>{{0.f, "Death_Moving_Front"},
                                        {46.f, "Death_Moving_Front"},
                                        {90.f, "Death_Moving_Front"},
                                        {138.f, "Death_Moving_Back"},
                                        {180.f, "Death_Moving_Back"},
                                        {230.f, "Death_Moving_Back"},
                                        {270.f, "Death_Moving_Left"},
                                        {322.f, "Death_Moving_Front"},
                                        {359.f, "Death_Moving_Front"}})
    EXPECT_EQ(DeathRules::MovingDeath(c.yaw), c.state) << c.yaw;
}

TEST(DeathRules, TheStanceTheSpeedAndTheAttackersSideChooseTheFall) {
  const Vector3 still = Vector3::zero;
  const Vector3 ahead = Vector3::forward;
  struct Case {
    const char* what;
    bool prone;
    Vector3 velocity;
    Vector3 toAttacker;
    std::string_view state;
    bool crossFade;
    bool fromRight;
  };
  // Vertical speed counts too: a drop at 20 m/s is a moving death, and having no horizontal
  // direction it gets yaw 0. An attacker dead ahead or at the same spot counts as being on the
  // right.
  const std::vector<Case> cases = {
      {"standing, no attacker ahead", false, still, ahead, "Death_Front", true, true},
      {"shot from behind on the left", false, still, Vector3(-0.6f, 0.f, -0.8f), "Death_Back", true, false},
      {"prone, whatever its speed", true, Vector3(0, 0, 9), Vector3::left, "Death_Prone", false, false},
      {"running right at 6 m/s", false, Vector3(6, 0, 0), ahead, "Death_Moving_Front", true, true},
      {"running backwards", false, Vector3(0, 0, -6), ahead, "Death_Moving_Back", true, true},
      {"running left", false, Vector3(-6, 0, 0), ahead, "Death_Moving_Left", true, true},
      {"at 4 m/s exactly, not faster", false, Vector3(0, 0, -4), ahead, "Death_Front", true, true},
      {"falling straight down", false, Vector3(0, -20, 0), ahead, "Death_Moving_Front", true, true},
      {"the attacker where it stands", false, still, still, "Death_Front", true, true},
  };
  for (const Case& c : cases) {
    const DeathRules::Animation fall = DeathRules::DeathAnimation(c.prone, c.velocity, c.toAttacker);
    EXPECT_EQ(fall.state, c.state) << c.what;
    EXPECT_EQ(fall.crossFade, c.crossFade) << c.what;
    EXPECT_EQ(fall.killedFromRight, c.fromRight) << c.what;
  }
  EXPECT_FLOAT_EQ(DeathRules::LocalYaw(Vector3(0, -5, 0)), 0.f);
  EXPECT_NEAR(DeathRules::LocalYaw(Vector3(-1, 0, 0)), 270.f, 1e-4f);
}
}  // namespace
