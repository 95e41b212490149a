// The soldier's own movement as plain rules: the stick, the speed by stance and load, the
// sprint rule, the head-room stance, the view's limits, the capsule and the footsteps' pace.
#include <gtest/gtest.h>

#include <optional>

#include "soldier/MovementRules.h"

namespace {
using Rules = MovementRules;

// The stick vector's length is the speed share, capped at 1. Half deflection gives 0.5, while a
// full diagonal of (1, 1), whose raw length is about 1.41, is cut back to 1. The diagonal check
// allows 1e-6 for rounding.
TEST(MovementRules, TheStickWalksAtItsDeflectionUpToFullSpeedWhateverItsDirection) {
  const Vector3 right = Vector3::right, forward = Vector3::forward;
  EXPECT_FLOAT_EQ(Rules::MoveDirection(right, forward, 0.f, 0.5f).magnitude(), 0.5f) << "half stick, half speed";
  EXPECT_NEAR(Rules::MoveDirection(right, forward, 1.f, 1.f).magnitude(), 1.f, 1e-6f) << "full diagonal is not 1.41";
  EXPECT_EQ(Rules::MoveDirection(right, forward, -1.f, 0.f), Vector3::left);
}

TEST(MovementRules, SpeedFollowsStanceAndASprintIsSlowerWithHeavyArms) {
  struct Case {
    bool sprinting;
    int crouch;
    InventoryType kind;
    int model;
    float speed;
  };
  const auto weapon = InventoryType::weapon, gadget = InventoryType::gadget;
  // With a base speed of 5, stance divides by crouch + 1: 5, 2.5, 5/3. Sprinting standing
  // multiplies by 1.5 to 7.5, or by 1.25 to 6.25 with a heavy item. The Panzerchreck does not
  // count as heavy.
  const Case cases[] = {
      {false, 0, weapon, static_cast<int>(WeaponModel::M1Garand), 5.f},
      {false, 1, weapon, static_cast<int>(WeaponModel::M1Garand), 2.5f},
      {false, 2, weapon, static_cast<int>(WeaponModel::M1Garand), 5.f / 3.f},
      {true, 0, weapon, static_cast<int>(WeaponModel::M1Garand), 7.5f},
      {true, 0, weapon, static_cast<int>(WeaponModel::MG42), 6.25f},
      {true, 0, weapon, static_cast<int>(WeaponModel::BAR1918A2), 6.25f},
      {true, 0, gadget, static_cast<int>(GadgetModel::Bazooka), 6.25f},
      {true, 0, gadget, static_cast<int>(GadgetModel::Panzerfaust), 6.25f},
      {true, 0, gadget, static_cast<int>(GadgetModel::Panzerchreck), 7.5f},
      // The gadget numbers of the heavy weapons mean nothing as grenades.
      {true, 0, InventoryType::grenade, static_cast<int>(GadgetModel::Bazooka), 7.5f},
  };
  // IsHeavyItem feeds straight into Speed, so a wrong classification shows up as 7.5 where 6.25 is
  // expected, or the reverse.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Rules::Speed(5.f, c.sprinting, c.crouch, Rules::IsHeavyItem(c.kind, c.model)), c.speed)
        << "kind " << static_cast<int>(c.kind) << " model " << c.model << " crouch " << c.crouch;
}

TEST(MovementRules, TheSprintRuleWithAndWithoutAutomaticSprint) {
  struct Case {
    const char* what;
    Rules::SprintInput in;
    bool sprints;
  };
  // Starting point for the rows below: every sprint condition is met, and a row then changes what
  // it tests.
  const Rules::SprintInput full{.autoSprint = true, .moveLength = 1.f, .inputY = 1.f};
  // The input is taken by value, so a change made for one row leaves `full` as it was for the
  // next.
  auto with = [](Rules::SprintInput in, auto change) {
    change(in);
    return in;
  };
  // tryingToAttack must be strictly below zero before a sprint is allowed: 0 still blocks it,
  // -0.01 does not. Automatic sprint refuses a deflection of 0.9, while the held button accepts
  // 0.6 but not 0.5.
  const Case cases[] = {
      {"full stick forward", full, true},
      {"just short of full", with(full, [](auto& i) { i.moveLength = 0.9f; }), false},
      {"backwards", with(full, [](auto& i) { i.inputY = -1.f; }), false},
      {"aiming", with(full, [](auto& i) { i.aiming = true; }), false},
      {"crouched", with(full, [](auto& i) { i.crouch = 1; }), false},
      {"fired 0.5 s ago", with(full, [](auto& i) { i.tryingToAttack = 0.f; }), false},
      {"fired just over 0.5 s ago", with(full, [](auto& i) { i.tryingToAttack = -0.01f; }), true},
      {"manual, button up", with(full, [](auto& i) { i.autoSprint = false; }), false},
      {"manual, held, 0.6 deflection",
       with(full, [](auto& i) { i.autoSprint = false, i.sprintHeld = true, i.moveLength = 0.6f; }), true},
      {"manual, held, half deflection",
       with(full, [](auto& i) { i.autoSprint = false, i.sprintHeld = true, i.moveLength = 0.5f; }), false},
      {"manual, held, just fired",
       with(full, [](auto& i) { i.autoSprint = false, i.sprintHeld = true, i.tryingToAttack = 0.2f; }), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Rules::Sprinting(c.in), c.sprints) << c.what;
}

TEST(MovementRules, HeadRoomAndTheViewsLimitsByStance) {
  // An empty optional means nothing is overhead. The border between crouching and prone belongs to
  // prone: 1.21 still crouches, 1.2 lies down.
  EXPECT_EQ(Rules::StanceForHeadroom(std::nullopt), 0) << "open sky";
  EXPECT_EQ(Rules::StanceForHeadroom(1.9f), 1);
  EXPECT_EQ(Rules::StanceForHeadroom(1.21f), 1);
  EXPECT_EQ(Rules::StanceForHeadroom(1.2f), 2);
  EXPECT_EQ(Rules::StanceForHeadroom(0.9f), 2);

  // The pair holds the lowest and highest pitch, and negative is up. The flag narrows the upward
  // limit when prone, from -30 to -10, and changes nothing when standing.
  EXPECT_EQ(Rules::PitchLimits(0, false), Vector2(-90.f, 60.f));
  EXPECT_EQ(Rules::PitchLimits(0, true), Vector2(-90.f, 60.f));
  EXPECT_EQ(Rules::PitchLimits(1, false), Vector2(-60.f, 60.f));
  EXPECT_EQ(Rules::PitchLimits(2, false), Vector2(-30.f, 10.f));
  EXPECT_EQ(Rules::PitchLimits(2, true), Vector2(-10.f, 10.f)) << "prone behind an MG42 or a launcher";

  // Leaving the range jumps to its other end and drops the excess: 360.5 becomes 0, not 0.5.
  // Exactly 360 is still inside and stays.
  EXPECT_EQ(Rules::WrapYaw(360.5f), 0.f);
  EXPECT_EQ(Rules::WrapYaw(-0.5f), 360.f);
  EXPECT_EQ(Rules::WrapYaw(360.f), 360.f);
  EXPECT_EQ(Rules::WrapYaw(12.f), 12.f);
}

TEST(MovementRules, CapsulesBySizeAndStanceAndTheFootstepsPace) {
  struct Case {
    int crouch;
    float radius;
    float height;
    float centre;
  };
  // At radius 0.35 the centre is half the height, so the capsule's bottom is at 0. At radius 0.5
  // it sits 0.15 higher: 1.7 / 2 + 0.15 = 1.
  const Case cases[] = {{0, 0.35f, 1.8f, 0.9f}, {1, 0.35f, 1.3f, 0.65f}, {2, 0.35f, 1.f, 0.5f},
                        {0, 0.5f, 1.7f, 1.f},   {1, 0.5f, 1.2f, 0.75f},  {2, 0.5f, 0.9f, 0.6f}};
  for (const Case& c : cases) {
    const Rules::Capsule capsule = Rules::CapsuleFor(c.crouch, c.radius);
    EXPECT_FLOAT_EQ(capsule.height, c.height) << c.crouch << " " << c.radius;
    EXPECT_FLOAT_EQ(capsule.centre, c.centre) << c.crouch << " " << c.radius;
  }
  // The first three values lie on 0.75 - speed / 20. At -60 that line would give 3.75, so the
  // expected 3 shows the upper cap.
  EXPECT_FLOAT_EQ(Rules::FootstepInterval(5.f), 0.5f);
  EXPECT_FLOAT_EQ(Rules::FootstepInterval(10.f), 0.25f);
  EXPECT_FLOAT_EQ(Rules::FootstepInterval(0.f), 0.75f);
  EXPECT_FLOAT_EQ(Rules::FootstepInterval(-60.f), 3.f);

  // A jump needs the ground, a vertical speed below 0.5, and either two taps or the button. The
  // refusals each break one of these.
  EXPECT_TRUE(Rules::Jumps(true, 0.4f, 2, false)) << "a double tap";
  EXPECT_TRUE(Rules::Jumps(true, -0.4f, 0, true)) << "the jump button";
  EXPECT_FALSE(Rules::Jumps(true, 0.f, 1, false));
  EXPECT_FALSE(Rules::Jumps(false, 0.f, 2, true)) << "in the air";
  EXPECT_FALSE(Rules::Jumps(true, 0.5f, 2, true)) << "still rising";
}
}  // namespace
