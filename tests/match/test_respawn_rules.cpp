// The deploy screen's rules, the class caps, the team switch, the spawn data text, the host's
// spawn areas and the tanks each side has left, as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "match/GameManager.h"
#include "match/RespawnRules.h"
#include "match/SpawnData.h"

namespace {
using Role = ClassRole;

// The scout rows fit only a share of 0.35: ten players give 3.5, which goes up to the even 4, and
// thirty give 10.5, which goes down to the even 10. The rows for 0 and 6 players show the floor of
// two, and the row for 10000 shows a ceiling of 999.
TEST(ClassCaps, SupportAndScoutCapsAreTheirSharesRoundedHalfToEvenAndAtLeastTwo) {
  struct Case {
    int players;
    int support;
    int scout;
  };
  for (const Case c : std::vector<Case>{{0, 2, 2}, {6, 2, 2}, {10, 2, 4}, {16, 3, 6}, {30, 6, 10}, {10000, 999, 999}}) {
    EXPECT_EQ(RespawnRules::ClassCap(c.players, RespawnRules::SUPPORT_SHARE), c.support) << c.players;
    EXPECT_EQ(RespawnRules::ClassCap(c.players, RespawnRules::SCOUT_SHARE), c.scout) << c.players;
  }
}

// A class is refused when its holders are more than the cap, not when they equal it. With a
// support cap of 2, two holders still let a medic in, and three do not.
TEST(ClassCaps, ACappedClassIsRefusedOnlyOnceItsHoldersExceedTheCapAndTheChooserKeepsItsClass) {
  struct Case {
    Role chosen;
    Role current;
    int players;
    int supports;
    int scouts;
    Role expected;
    // Messages are listed in the order of the refusals, so a double refusal names support before
    // scout.
    std::vector<std::string_view> messages;
  };
  // A refused player falls back to the current class. If that is the refused class itself, or is
  // over its own cap too, the result is assault. The tanker row shows a class that neither cap
  // touches.
  const std::vector<Case> cases = {
      // Ten players: a support cap of 2, a scout cap of 4.
      {Role::support, Role::support, 10, 2, 0, Role::support, {}},
      {Role::support, Role::medic, 10, 2, 0, Role::support, {}},
      {Role::support, Role::medic, 10, 3, 0, Role::medic, {"Too many support players!"}},
      {Role::support, Role::support, 10, 3, 0, Role::assault, {"Too many support players!"}},
      {Role::scout, Role::assault, 10, 0, 4, Role::scout, {}},
      {Role::scout, Role::medic, 10, 0, 5, Role::medic, {"Too many scout players!"}},
      // A current scout refused support falls back to scout, which the scout cap judges.
      {Role::support, Role::scout, 10, 3, 4, Role::scout, {"Too many support players!"}},
      {Role::support, Role::scout, 10, 3, 5, Role::assault, {"Too many support players!", "Too many scout players!"}},
      {Role::tanker, Role::assault, 2, 2, 2, Role::tanker, {}},
  };
  for (const Case& c : cases) {
    const RespawnRules::ClassChoice choice = RespawnRules::ClassCheck(c.chosen, c.current, c.players, c.supports, c.scouts);
    EXPECT_EQ(choice.role, c.expected) << EnumName(c.chosen) << " from " << EnumName(c.current);
    EXPECT_EQ(choice.messages, c.messages) << EnumName(c.chosen) << " from " << EnumName(c.current);
  }
}

// The target team is Blue in every row, so the rows vary the current team, the head counts and the
// state of the player.
TEST(TeamSwitch, OneSwitchAMatchOutOfPlayIntoATeamThatIsNotFull) {
  struct Case {
    const char* what;
    bool deployed;
    const char* current;
    bool deploying;
    // The counts decide fullness by comparison: 5 against 5 still lets a player in, while 6
    // against 5 is full.
    int targetCount;
    int othersCount;
    int switchesSoFar;
    // Counting and sending are separate results. A second switch is counted though it is not sent,
    // while a full team, the player's own team or a moving camera leaves the count alone.
    bool counted;
    bool send;
    // Empty text with nothing sent, as in the row in play, means the request is dropped without
    // telling the player.
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"the first switch", false, "Red", false, 5, 5, 0, true, true, ""},
      {"the second", false, "Red", false, 5, 5, 1, true, false, "you can't change team anymore."},
      {"into six against five", false, "Red", false, 6, 5, 0, false, false, "the Blue team is full!"},
      {"into its own team", false, "Blue", false, 1, 1, 0, false, false, "you're already in Blue team."},
      {"while the camera flies", false, "Red", true, 1, 1, 0, false, false, "camera is still in transition."},
      {"in play", true, "Red", false, 1, 1, 0, false, false, ""},
  };
  for (const Case& c : cases) {
    const RespawnRules::TeamSwitch decision = RespawnRules::SwitchTeam(c.deployed, c.current, "Blue", c.deploying,
                                                                       c.targetCount, c.othersCount, c.switchesSoFar);
    EXPECT_EQ(decision.counted, c.counted) << c.what;
    EXPECT_EQ(decision.send, c.send) << c.what;
    EXPECT_EQ(decision.refusal, c.refusal) << c.what;
  }
}

TEST(SpawnData, APointAndItsAnglesAreWrittenAsWholeNumbersOnTwoLinesAndReadBack) {
  // Values are rounded, not cut: 15.6 becomes 16, while 120.4 becomes 120 and -33.2 becomes -33. A
  // round trip therefore returns the rounded point, not the one written.
  const std::string text = SpawnData::Write({120.4f, 15.6f, -33.2f}, {0.f, 90.f, 0.f});
  EXPECT_EQ(text, "120, 16, -33\n0, 90, 0");
  const std::optional<SpawnData> read = SpawnData::Read(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->position, Vector3(120, 16, -33));
  EXPECT_EQ(read->eulerAngles, Vector3(0, 90, 0));
  // Text after the second line is ignored.
  EXPECT_TRUE(SpawnData::Read("1, 2, 3\n4, 5, 6\nmore"));
  // Both lines must be there, each with three finite numbers. The samples break this with a
  // missing or empty line, a line of two numbers, a nan and letters.
  for (const char* bad : {"", "1, 2, 3", "1, 2, 3\n", "\n1, 2, 3", "1, 2\n3, 4, 5", "1, 2, nan\n0, 0, 0", "a, b, c\n0, 0, 0"})
    EXPECT_FALSE(SpawnData::Read(bad)) << bad;
}

TEST(DeployScreen, TheButtonFillsOverTheLastEightSecondsAndTheMarkerScalesWithTheScreen) {
  // The fill is 1 - remaining / 8, held at 0 above eight seconds: 4 s left gives 0.5, and 10 s
  // would otherwise give -0.25.
  EXPECT_FLOAT_EQ(RespawnRules::DeployFill(8.f), 0.f);
  EXPECT_FLOAT_EQ(RespawnRules::DeployFill(10.f), 0.f);
  EXPECT_FLOAT_EQ(RespawnRules::DeployFill(4.f), 0.5f);
  EXPECT_FLOAT_EQ(RespawnRules::DeployFill(0.f), 1.f);
  // The scale moves in steps, not in proportion: 959 still gives 1, 960 jumps to 2, and 2160 stays
  // at 2.
  for (const auto [height, scale] : std::vector<std::pair<int, float>>{{320, 0.5f}, {480, 1.f}, {959, 1.f}, {960, 2.f}, {2160, 2.f}})
    EXPECT_FLOAT_EQ(RespawnRules::SpawnMarkerScale(height), scale) << height;
  EXPECT_EQ(RespawnRules::DeployLabel(50), "DEKORV");
  EXPECT_EQ(RespawnRules::DeployLabel(49), "DEPLOY");
}

TEST(SpawnArea, ADeployLandsAlongItsBasesSpreadOrByAFlagWithinTheJitter) {
  const Vector3 base(100, 10, 0);
  // A base 100 m wide spreads deploys 100 m each way along its right axis.
  const float spread = RespawnRules::BaseSpread(100.f);
  EXPECT_FLOAT_EQ(spread, 100.f);
  struct Case {
    Vector3 point;
    bool inside;
  };
  // The spread covers x from 0 to 200. A point 5 past the low end or 5 to the side is still
  // inside, while 10 past the high end, 9 to the side or 60 above is out.
  for (const Case c : std::vector<Case>{{{100, 10, 0}, true},
                                        {{200, 12, 5}, true},
                                        {{-5, 9, -5}, true},
                                        {{100, 10, 9}, false},
                                        {{210, 10, 0}, false},
                                        {{100, 70, 0}, false}})
    EXPECT_EQ(RespawnRules::InSpawnArea(c.point, base, Vector3::right, spread), c.inside)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
  // With a spread of 0 only the margin around the point is left, as at a flag: 5 on both axes
  // passes and 12 on one does not.
  EXPECT_TRUE(RespawnRules::InSpawnArea({5, 0, 5}, Vector3::zero, Vector3::right, 0.f)) << "the jitter's corner";
  EXPECT_FALSE(RespawnRules::InSpawnArea({12, 0, 0}, Vector3::zero, Vector3::right, 0.f));
}

TEST(TanksLeft, HalfTheMatchsTanksLessEachSidesLiveOnes) {
  Engine engine;
  // The registry is static and may hold vehicles from an earlier test, which would lower the
  // counts below.
  VehiclesManager::vehicles.Clear();
  auto* match = Object::Create("GameManager")->AddComponent<GameManager>();
  // Four tanks make two for each side.
  match->MAX_VEHICLE = 4;
  EXPECT_EQ(match->RemainingVehicleCount(NationID::GER), 2);
  EXPECT_EQ(match->RemainingVehicleCount(NationID::UK), 2);
  auto* tank = Object::Create("Tank")->AddComponent<VehicleControl>();
  // The model alone ties this tank to a side: GER drops to 2 - 1 = 1 and UK keeps its 2.
  tank->vehicleModel = VehicleModel::jagdpanther;
  ASSERT_TRUE(VehiclesManager::RegisterVehicle(7, tank));
  EXPECT_EQ(match->RemainingVehicleCount(NationID::GER), 1) << "Red";
  EXPECT_EQ(match->RemainingVehicleCount(NationID::UK), 2) << "Blue";
  // With no tanks allowed and one alive, the sum would be -1; the result is held at 0.
  match->MAX_VEHICLE = 0;
  EXPECT_EQ(match->RemainingVehicleCount(NationID::GER), 0) << "never below none";
  EXPECT_EQ(match->SpawnVehicle(VehicleModel::jagdpanther, Vector3::zero, Vector3::zero, false), 0u)
      << "without the tank templates nothing is spawned";
  VehiclesManager::vehicles.Clear();
}
}  // namespace
