/*
 * Checks the rules for boarding, view, look and repair in a tank's seat with plain numbers,
 * without any peers. Four of the tests call PlayerVehicleRules directly; the repair timer goes in
 * as an argument and comes back in the step, and the caller counts it down between requests. The
 * last test runs a PlayerVehicle on an Engine and reads askVehTimer, the wait that boarding and
 * switching seats share.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/PlayerVehicleRules.h"

namespace {
using Entry = PlayerVehicleRules::Entry;

// The rows sit on the edges: 9.99 m is near enough and 10 m is not, health 3 still boards and 2 is
// a wreck. The last row is both an enemy's tank and a wreck and expects wrecked, so health has to
// be judged before the side.
TEST(VehicleSeatRules, ASoldierBoardsOnlyItsOwnSidesTankNearerThanTenMetresAndNotAWreck) {
  struct Case {
    float distance;
    int health;
    VehicleModel model;
    const char* team;
    Entry entry;
  } cases[] = {
      {5.f, 100, VehicleModel::jagdpanther, "Red", Entry::allowed},
      {9.99f, 3, VehicleModel::shermanFirefly, "Blue", Entry::allowed},
      {5.f, 100, VehicleModel::jagdpanther, "Blue", Entry::enemy},
      {5.f, 100, VehicleModel::shermanFirefly, "Red", Entry::enemy},
      {10.f, 100, VehicleModel::jagdpanther, "Red", Entry::tooFar},
      {5.f, 2, VehicleModel::jagdpanther, "Red", Entry::wrecked},
      {5.f, -40, VehicleModel::jagdpanther, "Blue", Entry::wrecked},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerVehicleRules::CheckEntry(c.distance, c.health, c.model, c.team), c.entry)
        << c.distance << " m, health " << c.health << ", " << c.team;
}

TEST(VehicleSeatRules, TheViewsCycleFarInteriorScopeAndSkipWhatTheSeatLacks) {
  // The correction follows the step: from far the next view is interior, and a seat without one is
  // moved on to scope.
  const auto cycle = [](VehicleView from, bool interior, bool gun) {
    return PlayerVehicleRules::CorrectView(PlayerVehicleRules::NextView(from), interior, gun);
  };
  EXPECT_EQ(cycle(VehicleView::far, true, true), VehicleView::interior);
  EXPECT_EQ(cycle(VehicleView::interior, true, true), VehicleView::scope);
  EXPECT_EQ(cycle(VehicleView::scope, true, true), VehicleView::far);
  EXPECT_EQ(cycle(VehicleView::far, false, true), VehicleView::scope) << "no interior";
  EXPECT_EQ(cycle(VehicleView::scope, false, true), VehicleView::far);
  for (VehicleView view : {VehicleView::far, VehicleView::interior, VehicleView::scope})
    EXPECT_EQ(cycle(view, true, false), VehicleView::far) << "a passenger sees only the far view";
}

TEST(VehicleSeatRules, TheLookStaysWithinTheSeatsLimitsAroundItsTurret) {
  // Angles come back above -180 and up to 180, so 180 keeps its sign and -190 turns into 170.
  EXPECT_EQ(PlayerVehicleRules::SignedAngle(350.f), -10.f);
  EXPECT_EQ(PlayerVehicleRules::SignedAngle(180.f), 180.f);
  EXPECT_EQ(PlayerVehicleRules::SignedAngle(-190.f), 170.f);
  // A turret at 350 is at -10, so a limit of 30 allows -40 to 20, and 50 is cut to 20.
  EXPECT_EQ(PlayerVehicleRules::ClampYaw(50.f, 30.f, 350.f), 20.f);
  EXPECT_EQ(PlayerVehicleRules::ClampYaw(50.f, 0.f, 40.f), 40.f) << "a limit of 0 locks the view to the turret";
  // Without a turret angle a limit of 0 leaves the look free, and any other limit is taken around
  // 0.
  EXPECT_EQ(PlayerVehicleRules::ClampYaw(50.f, 0.f, std::nullopt), 50.f);
  EXPECT_EQ(PlayerVehicleRules::ClampYaw(-50.f, 30.f, std::nullopt), -30.f);
  EXPECT_EQ(PlayerVehicleRules::ClampPitch(40.f, 12.f), 12.f);
  EXPECT_EQ(PlayerVehicleRules::ClampPitch(40.f, 0.f), 40.f);
}

TEST(VehicleSeatRules, ARepairHeldOneRequestEveryHalfSecondHealsOnTheEleventhAndLettingGoStartsAgain) {
  float timer = 0.f;
  int requests = 0, heals = 0;
  for (int i = 0; i < 11; ++i) {
    const PlayerVehicleRules::RepairStep step = PlayerVehicleRules::Repair(timer, true);
    ++requests;
    if (step.tenths >= PlayerVehicleRules::REPAIR_TENTHS) ++heals;
    // Half a second of frames at 60 a second before the next request.
    timer = step.timer;
    // Thirty frames take half a second off the timer, which must not fall below 0.
    for (int frame = 0; frame < 30; ++frame) timer = std::max(0.f, timer - 1.f / 60.f);
    if (i < 10) EXPECT_EQ(heals, 0) << "request " << requests;
  }
  EXPECT_EQ(heals, 1);
  EXPECT_EQ(PlayerVehicleRules::Repair(4.f, false).timer, 0.f);
  EXPECT_EQ(PlayerVehicleRules::Repair(4.f, false).tenths, 0);
}

TEST(VehicleSeatRules, PressingFTwiceWithinASecondSendsOneRequest) {
  Engine engine;
  auto* seat = Object::Create("Player1")->AddComponent<PlayerVehicle>();
  seat->GetInOutVehicle();
  EXPECT_EQ(seat->askVehTimer, 1.f);
  // With 0.4 s left neither call may start the second anew; both must leave the timer as it is.
  seat->askVehTimer = 0.4f;
  seat->GetInOutVehicle();
  seat->VehicleSwitchGunner();
  EXPECT_EQ(seat->askVehTimer, 0.4f) << "the second press and a seat switch wait";
  seat->askVehTimer = 0.f;
  seat->VehicleSwitchGunner();
  EXPECT_EQ(seat->askVehTimer, 1.f);
}
}  // namespace
