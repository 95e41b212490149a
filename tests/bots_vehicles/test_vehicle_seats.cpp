/*
 * Checks who sits where in a vehicle and what follows from it: free seats, team, the local
 * player's record, repair and whether a bot's model is hidden. Being seated is a matter of
 * parentage, since an occupant is a child of the seat's attach point. Free-seat queries see a new
 * child at once, but drivers, team and the records of each seat are brought up to date by a frame,
 * so those tests call NextFrame after every move. Seat 0 is the driver's, and -1 stands for no
 * seat found.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "BotsFixture.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleSeatRules.h"
#include "engine/core/Transform.h"

namespace {
TEST(SeatRules, TheFirstFreeSeatInOrderSkipsOnlyTheDriversWhenAsked) {
  struct Case {
    std::vector<bool> taken;
    int withDriver;
    int withoutDriver;
  } cases[] = {
      {{false, true, true, false}, 0, 3},
      {{true, true, true, false}, 3, 3},
      {{true, false, false}, 1, 1},
      {{false}, 0, -1},
      {{true, true}, -1, -1},
      {{}, -1, -1},
  };
  // The flag only takes seat 0 out of the search. With {false} alone that leaves nothing, so the
  // answer turns from 0 to -1.
  for (const auto& c : cases) {
    EXPECT_EQ(VehicleSeatRules::EmptySeatID(c.taken, false), c.withDriver);
    EXPECT_EQ(VehicleSeatRules::EmptySeatID(c.taken, true), c.withoutDriver);
  }
}

TEST(SeatRules, ASeatOutsideTheListIsNeverEmpty) {
  const std::vector<bool> taken = {false, true};
  EXPECT_TRUE(VehicleSeatRules::IsEmptySeat(taken, 0));
  EXPECT_FALSE(VehicleSeatRules::IsEmptySeat(taken, 1));
  // The index must be checked at both ends before the list is read, as a negative one would reach
  // in front of the first element.
  for (int outside : {-1, 2, INT_MIN, INT_MAX}) EXPECT_FALSE(VehicleSeatRules::IsEmptySeat(taken, outside));
  EXPECT_FALSE(VehicleSeatRules::IsEmptySeat({}, 0));
}

TEST(SeatRules, TheTeamIsThePlayerDriversElseTheBotDriversElseFree) {
  const std::string red = "Red", blue = "Blue";
  // A null pointer means there is no driver of that kind. With both present the player's team
  // wins.
  EXPECT_EQ(VehicleSeatRules::VehicleTeam(&red, &blue), "Red");
  EXPECT_EQ(VehicleSeatRules::VehicleTeam(nullptr, &blue), "Blue");
  EXPECT_EQ(VehicleSeatRules::VehicleTeam(nullptr, nullptr), "Free");
}

// Builds tanks, players and bots as live objects and seats them by parenting, as the tests below
// need them.
class Seats : public BotsFixture {
 protected:
  // A tank with `count` attach points as child objects.
  VehicleControl* MakeTank(int count) {
    auto* tank = Object::Create("Tank")->AddComponent<VehicleControl>();
    for (int i = 0; i < count; ++i) {
      Object* attach = Object::Create("Seat" + std::to_string(i));
      attach->transform().SetParent(&tank->transform(), false);
      VehicleControl::VehicleSeat seat;
      seat.seat = &attach->transform();
      tank->vehicleSeats.push_back(seat);
    }
    return tank;
  }
  // The seat must exist and have an attach point. An object has one parent, so seating it again
  // also empties its former seat.
  static void SitIn(VehicleControl* tank, int seat, Object* occupant) {
    occupant->transform().SetParent(tank->vehicleSeats[seat].seat.get(), false);
  }
  // Registers the player under its id as text as well as creating it; MakeBot does the same with
  // the bots' manager.
  PlayerControl* MakePlayer(uint32_t id, std::string team) {
    auto* player = Object::Create("Soldier")->AddComponent<PlayerControl>();
    player->team = std::move(team);
    PlayersManager::RegisterPlayer(std::to_string(id), player);
    return player;
  }
  NpcControl* MakeBot(uint32_t id, std::string team) {
    auto* bot = Object::Create("NPC-Trooper")->AddComponent<NpcControl>();
    bot->team = std::move(team);
    NpcManager::RegisterNpc(std::to_string(id), bot);
    return bot;
  }
  void NextFrame() { engine.Frame(1.f / 60.f); }
};

TEST_F(Seats, WithSeatsOneAndTwoTakenTheFirstFreeGunnerSeatIsThreeEvenWithTheDriversFree) {
  VehicleControl* tank = MakeTank(4);
  // These gunners are bare objects with no player or bot component: a child under the attach point
  // is enough to take the seat.
  SitIn(tank, 1, Object::Create("Gunner"));
  SitIn(tank, 2, Object::Create("Gunner"));
  EXPECT_EQ(tank->GetEmptySeatID(true), 3);
  EXPECT_EQ(tank->GetEmptySeatID(false), 0);
  EXPECT_EQ(tank->GetSeatCount(), 4);
  EXPECT_TRUE(tank->IsEmptySeat(0));
  EXPECT_FALSE(tank->IsEmptySeat(1));
  EXPECT_TRUE(tank->IsEmptySeat(3));
  EXPECT_FALSE(tank->IsEmptySeat(4));
  EXPECT_FALSE(tank->IsEmptySeat(-1));

  SitIn(tank, 3, Object::Create("Gunner"));
  EXPECT_EQ(tank->GetEmptySeatID(true), -1);
  EXPECT_EQ(tank->GetEmptySeatID(false), 0);
}

TEST_F(Seats, AVehicleWithoutSeatsOrThatIsNoTankAnswersAsSeatless) {
  VehicleControl* seatless = MakeTank(0);
  EXPECT_EQ(seatless->GetSeatCount(), 0);
  EXPECT_FALSE(seatless->IsEmptySeat(0));
  EXPECT_EQ(seatless->GetEmptySeatID(false), -1);

  // Both seats are there and free, so the empty answers come from the vehicle's type alone.
  VehicleControl* jeep = MakeTank(2);
  jeep->vehicleType = VehicleType::jeep;
  EXPECT_EQ(jeep->GetVehicleSeats(), nullptr);
  EXPECT_EQ(jeep->GetSeatCount(), 0);
  EXPECT_FALSE(jeep->IsEmptySeat(0));
  EXPECT_EQ(jeep->GetEmptySeatID(false), -1);
}

TEST_F(Seats, ASeatWithoutAnAttachPointCannotBeTaken) {
  VehicleControl* tank = MakeTank(2);
  // A seat with nowhere to attach counts as not empty, so the search passes over it to seat 1.
  tank->vehicleSeats[0].seat = nullptr;
  EXPECT_FALSE(tank->IsEmptySeat(0));
  EXPECT_EQ(tank->GetEmptySeatID(false), 1);
}

TEST_F(Seats, TheTeamIsFreeWithOnlyGunnersAboardAndOtherwiseTheDrivers) {
  VehicleControl* tank = MakeTank(3);
  PlayerControl* player = MakePlayer(7, "Red");
  NpcControl* bot = MakeBot(4, "Blue");

  // Both gunners have a team of their own, which must not become the vehicle's while seat 0 is
  // free.
  SitIn(tank, 1, &player->gameObject());
  SitIn(tank, 2, &bot->gameObject());
  NextFrame();
  EXPECT_EQ(tank->GetVehicleTeam(), "Free");
  EXPECT_FALSE(tank->myDriver);
  EXPECT_EQ(tank->vehicleSeats[1].player.get(), player);
  EXPECT_EQ(tank->vehicleSeats[2].npc.get(), bot);

  // The bot moves from seat 2 without leaving the tank first, so the frame has to fill the
  // driver's record and clear the old seat's.
  SitIn(tank, 0, &bot->gameObject());
  NextFrame();
  EXPECT_EQ(tank->GetVehicleTeam(), "Blue");
  EXPECT_EQ(tank->myNpcDriver.get(), bot);
  EXPECT_FALSE(tank->myDriver);
  EXPECT_FALSE(tank->vehicleSeats[2].npc);

  // The bot gets out before the player takes its place; otherwise seat 0 would have two occupants.
  bot->transform().SetParent(nullptr);
  SitIn(tank, 0, &player->gameObject());
  NextFrame();
  EXPECT_EQ(tank->GetVehicleTeam(), "Red");
  EXPECT_EQ(tank->myDriver.get(), player);
  EXPECT_FALSE(tank->myNpcDriver);
  EXPECT_FALSE(tank->vehicleSeats[1].player);
}

TEST_F(Seats, TheLocalPlayersRecordFollowsItsSeatAndIsNoneWhenItIsNotAboard) {
  VehicleControl* tank = MakeTank(3);
  PlayerControl* local = MakePlayer(1, "Blue");
  PlayerControl* other = MakePlayer(2, "Blue");
  PlayerControl::Local = local;

  // Another player drives first, to show that the record and isPlayer follow the local player and
  // not just any player aboard.
  SitIn(tank, 0, &other->gameObject());
  NextFrame();
  EXPECT_EQ(tank->VehLocalPlayer(), nullptr);
  EXPECT_FALSE(tank->isPlayer);

  SitIn(tank, 2, &local->gameObject());
  NextFrame();
  ASSERT_NE(tank->VehLocalPlayer(), nullptr);
  EXPECT_EQ(tank->VehLocalPlayer()->seatID, 2);
  // The record points into vehicleSeats itself, so adding seats to that vector could leave the
  // pointer dangling until the record is made again.
  EXPECT_EQ(tank->VehLocalPlayer()->seat, &tank->vehicleSeats[2]);
  EXPECT_EQ(tank->VehLocalPlayer()->player.get(), local);
  // Being aboard is not enough for isPlayer: it turns true below, once the local player has the
  // driver's seat.
  EXPECT_FALSE(tank->isPlayer);

  other->transform().SetParent(nullptr);
  SitIn(tank, 0, &local->gameObject());
  NextFrame();
  EXPECT_EQ(tank->VehLocalPlayer()->seatID, 0);
  EXPECT_TRUE(tank->isPlayer);

  local->transform().SetParent(nullptr);
  NextFrame();
  EXPECT_EQ(tank->VehLocalPlayer(), nullptr);
  EXPECT_FALSE(tank->isPlayer);
}

TEST_F(Seats, ARepairAddsTheAmountsMagnitudeWithinZeroToAHundredAndStartsTheRepairState) {
  struct Case {
    int health;
    int amount;
    int repaired;
  } cases[] = {
      {50, 30, 80},     {50, -30, 80},    {90, 30, 100},      {-20, 0, 0},
      {-200, 50, 0},    {-5, 10, 5},      {100, INT_MIN, 100}, {INT_MIN, 0, 0},
      {INT_MAX, 1, 100},
  };
  VehicleControl* tank = MakeTank(1);
  // The clamp comes after the sum: -5 + 10 gives 5, not 10, and -200 + 50 is still below 0 and
  // gives 0. The magnitude of INT_MIN and the sum INT_MAX + 1 do not fit an int, so both need a
  // wider type.
  for (const auto& c : cases) {
    tank->health = c.health;
    tank->gettingRepaired = 0.f;
    tank->RepairVehicle(c.amount);
    EXPECT_EQ(tank->health, c.repaired) << c.health << " + |" << c.amount << "|";
    EXPECT_EQ(tank->gettingRepaired, 1.f);
  }
}

TEST_F(Seats, ABotHidesItsModelOnlyInASeatThatSaysSo) {
  VehicleControl* tank = MakeTank(2);
  tank->vehicleSeats[1].hideCharacterModel = false;
  NpcControl* bot = MakeBot(3, "Red");
  EXPECT_FALSE(bot->IsInVehicle());
  EXPECT_FALSE(bot->ShouldHideCharacter());

  bot->currentVehicle = tank;
  EXPECT_TRUE(bot->IsInVehicle());
  struct Case {
    int seat;
    bool hidden;
  } cases[] = {{0, true}, {1, false}, {-1, false}, {2, false}};
  // Seats -1 and 2 lie outside the two-seat list, and the bot then stays visible.
  for (const auto& c : cases) {
    bot->currentVehicleSeat = c.seat;
    EXPECT_EQ(bot->ShouldHideCharacter(), c.hidden) << c.seat;
  }

  bot->currentVehicleSeat = 0;
  // The bot still holds seat 0, which hides its model, so only noticing that the vehicle is gone
  // can make it visible again.
  Object::Destroy(&tank->gameObject());
  NextFrame();
  EXPECT_FALSE(bot->IsInVehicle());
  EXPECT_FALSE(bot->ShouldHideCharacter());
}

TEST_F(Seats, ABotKeepsWhereItsLastShooterStoodButNotTheZeroOfNoShooter) {
  NpcControl* bot = MakeBot(5, "Blue");
  bot->GotHitFrom({3, 0, -4});
  EXPECT_EQ(bot->gotHitFrom, Vector3(3, 0, -4));
  bot->GotHitFrom(Vector3::zero);
  // A length of 0.000001 still counts as zero and is dropped, while 0.00002 is stored, so the
  // threshold lies between them.
  bot->GotHitFrom({0.000001f, 0, 0});
  EXPECT_EQ(bot->gotHitFrom, Vector3(3, 0, -4));
  bot->GotHitFrom({0.00002f, 0, 0});
  EXPECT_EQ(bot->gotHitFrom, Vector3(0.00002f, 0, 0));
}

TEST_F(Seats, ABotSetUpOnItsFirstFrameStandsAHundredMetresFromTheCameraAndIsNoHostCopy) {
  NpcControl* bot = MakeBot(6, "Blue");
  // The distance is 0 until the first frame sets it, so nothing should read it before then.
  EXPECT_EQ(bot->localCamDist, 0.f);
  NextFrame();
  EXPECT_EQ(bot->localCamDist, 100.f);
  EXPECT_FALSE(bot->imServer);
  // Health is stored as given, without a clamp at 0.
  bot->SetHealth(-3);
  EXPECT_EQ(bot->Health(), -3);
}
}  // namespace
