/*
 * Checks the arithmetic and text format behind vehicle syncing, pushing bots aside, burning when
 * idle and icon drawing, then a real VehicleControl that takes in the same text. The rule and text
 * functions get all they need as arguments, so their tests run without a scene. The idle count
 * lives with the caller, which must hand the returned timer to the next call. The last two tests
 * need BotsFixture because they create objects: a state text either replaces the whole received
 * state or leaves it alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BotsFixture.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleRules.h"
#include "bots_vehicles/VehicleSyncText.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {
TEST(VehicleSyncText, ATanksStateIsWrittenRoundedAndShortestAndReadBack) {
  struct Case {
    VehicleSyncState state;
    // Stars separate position, rotation, velocity, thrust and steer. In the second case the
    // position keeps two decimals (12.345 becomes 12.35) while rotation and velocity keep one
    // (359.54 becomes 359.5, 0.04 becomes 0).
    std::string text;
  } cases[] = {
      {{}, "0,0,0*0,0,0*0,0,0*0*0"},
      {{{12.345f, 4.5f, -101.f}, {359.54f, 90.f, 0.f}, {0.f, 0.04f, -3.25f}, 1.f, -0.5f},
       "12.35,4.5,-101*359.5,90,0*0,0,-3.2*1*-0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VehicleSyncText::Write(c.state), c.text);
    const std::optional<VehicleSyncState> read = VehicleSyncText::Read(c.text);
    ASSERT_TRUE(read) << c.text;
    // Texts are compared rather than states because rounding loses digits: 12.345 comes back as
    // 12.35, and writing that again must change nothing more.
    EXPECT_EQ(VehicleSyncText::Write(*read), c.text);
  }
  const std::optional<VehicleSyncState> spaced = VehicleSyncText::Read(" 1, 2 ,3*0,0,0*0,0,0* 1 *0");
  ASSERT_TRUE(spaced) << "blanks around the numbers are read";
  EXPECT_EQ(spaced->position, Vector3(1, 2, 3));
  EXPECT_EQ(spaced->thrust, 1.f);
}

TEST(VehicleSyncText, ATextThatReadsOnlyInPartGivesNothing) {
  // These cover too few and too many groups, vectors of two and four numbers, a letter, values
  // that are not finite, and 1e40, which is beyond the range of a float.
  for (const char* text : {"", "1,2,3", "1,2,3*0,0,0*0,0,0*1", "1,2,3*0,0,0*0,0,0*1*0*7", "1,2*0,0,0*0,0,0*0*0",
                           "1,2,3,4*0,0,0*0,0,0*0*0", "1,2,3*0,0,0*0,0,x*0*0", "1,2,3*0,0,0*0,0,0*NaN*0",
                           "1,2,3*0,0,0*0,0,0*0*Infinity", "1e40,2,3*0,0,0*0,0,0*0*0"})
    EXPECT_FALSE(VehicleSyncText::Read(text)) << text;
  // An aim keeps its decimal and a blank after each comma, where a state would shorten the same
  // zeros to 0,0,0.
  EXPECT_EQ(VehicleSyncText::WriteAim({0, 0, 0}), "0.0, 0.0, 0.0") << "an unarmed seat's aim";
  EXPECT_EQ(VehicleSyncText::ReadAim("1.5, -2.0, 3.0"), Vector3(1.5f, -2.f, 3.f));
  for (const char* aim : {"1, 2", "1, 2, 3, 4", "1, 2, NaN", ""}) EXPECT_FALSE(VehicleSyncText::ReadAim(aim)) << aim;
}

TEST(VehicleRules, ASlowTankSendsAtItsRateAndAMovingOneAtHalfWithTheRateAtLeastTwo) {
  struct Case {
    int rate;
    bool tank;
    float speed;
    float interval;
  } cases[] = {
      {6, true, 0.5f, 1.f / 6.f}, {6, true, 1.f, 1.f / 3.f},  {6, false, 9.f, 1.f / 6.f},
      {5, true, 0.f, 1.f / 5.f},  {5, true, 3.f, 1.f / 2.f},  {1, true, 0.f, 1.f / 2.f},
      {0, true, 5.f, 1.f},        {-7, true, 5.f, 1.f},
  };
  // A tank's rate halves from 1 m/s on, by whole numbers: 5 becomes 2, hence 1/2 s. Rates below 2
  // are raised first, so 0 and -7 at speed 5 give 2 / 2 = 1 per second.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(VehicleRules::SyncInterval(c.rate, c.tank, c.speed), c.interval) << c.rate << " " << c.speed;
  // Both results fit twice the rate, raised to at least 2, plus 2: 2 * 6 + 2 = 14 and 2 * 2 + 2 =
  // 6.
  EXPECT_EQ(VehicleRules::RelayLimit(6), 14);
  EXPECT_EQ(VehicleRules::RelayLimit(0), 6);
}

TEST(VehicleRules, TheLocalDriverSendsByCommandElseTheHostForAnEmptyTankOrItsOwnBot) {
  using S = VehicleRules::SyncSender;
  struct Case {
    bool localDrives, onlyServer, hostsBot;
    S sender;
  } cases[] = {
      {true, false, false, S::playerCommand}, {false, true, false, S::hostRpc},
      {false, false, true, S::hostRpc},       {false, false, false, S::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VehicleRules::WhoSends(c.localDrives, c.onlyServer, c.hostsBot), c.sender);
}

TEST(VehicleRules, ABotAheadOfATankAtTopSpeedIsPushedToItsLeftAndForward) {
  const Vector3 ahead = VehicleRules::PushPoint(Vector3::zero, Vector3::forward, 12.f, 12.f);
  EXPECT_EQ(ahead, Vector3(0, 0, 3));
  const Vector3 bot{0, 0, 8};
  EXPECT_FLOAT_EQ(Vector3::Distance(bot, ahead), 5.f);
  // The constant is a square, so the 5 m between bot and push point count as 25, which must still
  // lie inside.
  EXPECT_LE((bot - ahead).sqrMagnitude(), VehicleRules::PUSH_RADIUS_SQR);
  EXPECT_EQ(VehicleRules::RepelDir(bot, Vector3::right, Vector3::forward), Vector3(-1, 0, 0.5f))
      << "on the centre line counts as left";
  // Behind the point the forward half turns negative, so the bot is pushed away on both axes. The
  // result is not normalised.
  EXPECT_EQ(VehicleRules::RepelDir({2, 0, -1}, Vector3::right, Vector3::forward), Vector3(1, 0, -0.5f));
  EXPECT_EQ(VehicleRules::PushPoint({5, 0, 5}, Vector3::forward, 3.f, 0.f), Vector3(5, 0, 5));
}

TEST(VehicleRules, AnEmptyTankBurnsAfterSixtySecondsOnlyWhileHealthyAndAnOccupantStartsTheCountAgain) {
  float timer = 0.f;
  int steps = 0;
  VehicleRules::IdleStep step{};
  // 120 steps for 60 s means each call adds half a second. The cap of 1000 ends the loop if the
  // burn never comes.
  do {
    step = VehicleRules::Idle(timer, true, 3);
    timer = step.timer;
    ++steps;
  } while (!step.burn && steps < 1000);
  EXPECT_EQ(steps, 120) << "60 s of slow steps";
  EXPECT_EQ(timer, 0.f);
  // 59.5 + 0.5 reaches the limit, but health 2 is too low to start a burn, so the timer is not put
  // back to 0 either.
  const VehicleRules::IdleStep wreck = VehicleRules::Idle(59.5f, true, 2);
  EXPECT_FALSE(wreck.burn);
  EXPECT_EQ(wreck.timer, 60.f) << "it keeps counting";
  EXPECT_EQ(VehicleRules::Idle(59.5f, false, 100).timer, 0.f);
  EXPECT_FALSE(VehicleRules::Idle(59.5f, false, 100).burn);
  EXPECT_TRUE(VehicleRules::FellOut(-50.01f));
  EXPECT_FALSE(VehicleRules::FellOut(-50.f));
}

TEST(VehicleRules, TheHullIconTurnsByTheHeadingFromTheCameraAndSeatIconsShrinkBySeat) {
  // The camera looks downward on purpose: only the level part of each direction may count, so a
  // heading with a little height still gives 0.
  const Vector3 cameraForward{0, -0.5f, 1}, cameraRight{1, 0, 0};
  EXPECT_NEAR(VehicleRules::IndicatorAngle({0, 0.2f, 1}, cameraForward, cameraRight), 0.f, 1e-3f);
  EXPECT_NEAR(VehicleRules::IndicatorAngle({1, 0, 0}, cameraForward, cameraRight), 90.f, 1e-3f);
  EXPECT_NEAR(VehicleRules::IndicatorAngle({-1, 0, 0}, cameraForward, cameraRight), 270.f, 1e-3f);
  EXPECT_EQ(VehicleRules::IndicatorAngle({0, 1, 0}, cameraForward, cameraRight), 0.f) << "no heading";
  // The sizes stop shrinking at the fifth seat, and later ones share 0.35.
  const float sizes[] = {1.5f, 1.f, 0.7f, 0.5f, 0.35f, 0.35f, 0.35f};
  for (int seat = 0; seat < 7; ++seat) EXPECT_EQ(VehicleRules::SeatScale(seat), sizes[seat]) << seat;
}

class VehicleState : public BotsFixture {};

TEST_F(VehicleState, AReceivedTextIsKeptWholeOrNotAtAllAndARepairStaysWithinZeroAndAHundred) {
  auto* tank = Object::Create("Tank")->AddComponent<VehicleControl>();
  tank->SetData("1,2,3*10,20,30*4,5,6*1*-1");
  EXPECT_EQ(tank->recivedPos, Vector3(1, 2, 3));
  EXPECT_EQ(tank->recivedRot, Vector3(10, 20, 30));
  EXPECT_EQ(tank->recivedVel, Vector3(4, 5, 6));
  EXPECT_EQ(tank->recivedThrust, 1.f);
  EXPECT_EQ(tank->recivedSteer, -1.f);
  std::vector<std::string> warnings;
  const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Warning) warnings.push_back(line);
  });
  // The first group is valid by itself, so storing each group as it is read would already have
  // moved recivedPos to 7,7,7.
  tank->SetData("7,7,7*0,0,0*x");
  // The listener holds a reference to the local warnings vector and must be gone before that
  // vector is.
  Log::RemoveListener(listener);
  EXPECT_EQ(tank->recivedPos, Vector3(1, 2, 3)) << "nothing of a broken text is kept";
  EXPECT_EQ(tank->recivedThrust, 1.f);
  ASSERT_EQ(warnings.size(), 1u);

  struct Case {
    int health, amount, after;
  } cases[] = {{-20, 0, 0}, {-3, 5, 2}, {99, 30, 100}, {40, -30, 70}, {100, 0, 100}, {50, INT32_MIN, 100}};
  for (const Case& c : cases) {
    tank->health = c.health;
    // Cleared for each case, so the 1 checked below can only come from this call, even when the
    // amount is 0.
    tank->gettingRepaired = 0.f;
    tank->RepairVehicle(c.amount);
    EXPECT_EQ(tank->health, c.after) << c.health << " + " << c.amount;
    EXPECT_EQ(tank->gettingRepaired, 1.f);
  }
}

TEST_F(VehicleState, AVehicleThatIsNoTankAnswersAsSeatlessAndMotionless) {
  auto* tank = Object::Create("Tank")->AddComponent<VehicleControl>();
  tank->vehicleSeats.resize(2);
  tank->vehicleType = VehicleType::jeep;
  EXPECT_EQ(tank->GetSeatCount(), 0);
  EXPECT_EQ(tank->GetEmptySeatCount(), 0);
  EXPECT_EQ(tank->GetThrust(), 0.f);
  EXPECT_EQ(tank->GetTopSpeed(), 0.f);
  EXPECT_EQ(tank->GetRigidbodyVelocity(), Vector3::zero);
}
}  // namespace
