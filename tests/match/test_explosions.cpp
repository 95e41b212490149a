// Who a blast reaches and how hard, and what it pushes: on real colliders, with soldiers,
// bots and vehicles in the registries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "tests/soldier/SoldierScene.h"

namespace {
TEST(ExplosionRules, RadiiRoundingAndTheVehiclesShare) {
  EXPECT_EQ(GameUtility::GetDamageRadius(DamageType::launcher), 10);
  EXPECT_EQ(GameUtility::GetDamageRadius(DamageType::grenade), 10);
  EXPECT_EQ(GameUtility::GetDamageRadius(DamageType::shell), 15);
  EXPECT_EQ(GameUtility::GetDamageRadius(DamageType::vehicleExplosion), 16);
  for (DamageType other : {DamageType::accident, DamageType::bullet, DamageType::artillery, DamageType::nuke})
    EXPECT_EQ(GameUtility::GetDamageRadius(other), 1);
  // Damage falls off linearly as strength x (radius - distance) / radius: 125 x 5 / 10 = 62.5 and
  // 127 x 5 / 10 = 63.5. Both go to the even neighbour, so a half rounds down in one case and up
  // in the other.
  EXPECT_EQ(GameUtility::ExplosionDamage(10.f, 5.f, 125.f), 62) << "62.5, halves to even";
  EXPECT_EQ(GameUtility::ExplosionDamage(10.f, 5.f, 127.f), 64) << "63.5";
  EXPECT_EQ(GameUtility::ExplosionDamage(10.f, 1.f, 150.f), 135);
  using Share = std::pair<float, float>;
  // Each pair is the lowest and highest strength of a range. For the launcher the second argument
  // picks the range: 1 gives 50 to 65, 0 gives 25 to 40.
  EXPECT_EQ(GameUtility::VehicleBlastStrength(DamageType::launcher, 1), (Share{50.f, 65.f})) << "Panzerfaust";
  EXPECT_EQ(GameUtility::VehicleBlastStrength(DamageType::launcher, 0), (Share{25.f, 40.f}));
  EXPECT_EQ(GameUtility::VehicleBlastStrength(DamageType::shell, 0), (Share{30.f, 50.f}));
  EXPECT_EQ(GameUtility::VehicleBlastStrength(DamageType::grenade, 1), (Share{4.f, 8.f}));
}

struct BlastScene : ::testing::Test {
  SoldierScene scene;

  // The registries are static and hold plain pointers, so entries left by an earlier test would be
  // reached by this one's blasts.
  BlastScene() {
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
    VehiclesManager::vehicles.Clear();
  }
  // This body runs before the scene member is destroyed, so the registries are empty by the time
  // their soldiers go.
  ~BlastScene() override {
    PlayersManager::players.Clear();
    NpcManager::npcs.Clear();
    VehiclesManager::vehicles.Clear();
  }

  // The key serves as both object name and registry key, and it is the name the damage list is
  // searched for.
  PlayerControl& Soldier(const std::string& key, Vector3 at) {
    PlayerControl& player = scene.Deployed("Blue", at);
    player.gameObject().name = key;
    PlayersManager::players.Add(key, &player);
    return player;
  }
  static Object& Box(Vector3 at, Vector3 size, int layer = 0) {
    Object* box = Object::Create("Box");
    box->layer = layer;
    box->transform().SetPosition(at);
    box->AddComponent<BoxCollider>()->SetSize(size);
    return *box;
  }
  std::string List(Vector3 at) {
    // The frame comes first so that whatever was placed or moved since the last call is taken up
    // before the blast is worked out.
    scene.Frames(1);
    return GameUtility::GetExplosionDamage(at, DamageType::grenade, 0);
  }
};

TEST_F(BlastScene, AWallStopsTheBlastBeyondTwoMetresOrForASeatedSoldier) {
  const Vector3 blast{0.f, 100.f, 0.f};
  // The wall fills x from 0.4 to 0.6 and reaches 2 m to either side in z, so it stands between the
  // blast and each place the soldier takes below.
  Box(blast + Vector3(0.5f, 0.5f, 0.f), {0.2f, 4.f, 4.f});
  PlayerControl& behind = Soldier("Player7", blast + Vector3(1.f, 0.f, 0.f));
  // A soldier's full strength is 150 here: 150 x (10 - 1) / 10 = 135, the same as with no wall.
  EXPECT_EQ(List(blast), "\nPlayer7:135\n") << "1 m behind the wall, on foot";

  behind.PlaceAt(blast + Vector3(3.f, 0.f, 0.f));
  EXPECT_EQ(List(blast), "\n") << "3 m behind it";

  Object& seat = *Object::Create("Seat");
  seat.transform().SetPosition(blast + Vector3(1.f, 0.f, 0.f));
  // Having a parent is what makes the soldier seated. He is back at the 1 m of the first case, so
  // the seat alone accounts for the different result.
  behind.transform().SetParent(&seat.transform(), false);
  behind.transform().SetLocalPosition(Vector3::zero);
  EXPECT_EQ(List(blast), "\n") << "seated 1 m behind it";
}

TEST_F(BlastScene, TheRadiusIsExclusiveAndTheListNamesPlayersThenBotsThenVehicles) {
  const Vector3 blast{0.f, 100.f, 0.f};
  Object& vehicle = *Object::Create("Vehicle3");
  vehicle.transform().SetPosition(blast + Vector3(0.f, -1.f, -3.f));
  vehicle.AddComponent<BoxCollider>()->SetSize({3.f, 2.f, 1.f});
  VehiclesManager::vehicles.Add("Vehicle3", vehicle.AddComponent<VehicleControl>());
  Object& bot = *Object::Create("NPC5");
  bot.transform().SetPosition(blast + Vector3(0.f, 0.f, 4.f));
  bot.AddComponent<BoxCollider>()->SetSize({0.6f, 3.f, 0.6f});
  NpcManager::npcs.Add("NPC5", bot.AddComponent<NpcControl>());
  Soldier("Player7", blast + Vector3(10.f, 0.f, 0.f));
  // At 9.99 m the damage is 150 x 0.01 / 10 = 0.15, which rounds to 0. The soldier is still
  // listed, unlike the one at exactly 10 m.
  Soldier("Player8", blast + Vector3(-9.99f, 0.f, 0.f));
  Soldier("Player9", blast + Vector3(0.f, 0.f, -6.f));

  const std::string list = List(blast);
  EXPECT_EQ(list.find("Player7"), std::string::npos) << "exactly R away";
  // The closing line break in the searched text pins the whole number. Player9 at 6 m gets 150 x
  // 0.4 = 60 and the bot at 4 m gets 150 x 0.6 = 90. The vehicle's strength varies, so only its
  // name is searched.
  const size_t nearEdge = list.find("Player8:0\n"), player = list.find("Player9:60\n"), npc = list.find("NPC5:90\n"),
               tank = list.find("Vehicle3:");
  ASSERT_NE(nearEdge, std::string::npos) << list;
  ASSERT_NE(player, std::string::npos) << list;
  ASSERT_NE(npc, std::string::npos) << list;
  ASSERT_NE(tank, std::string::npos) << list;
  EXPECT_LT(nearEdge, npc);
  EXPECT_LT(player, npc);
  EXPECT_LT(npc, tank);
  // The 9 skips the length of "Vehicle3:", and stoi stops at the line break after the number.
  const int tankDamage = std::stoi(list.substr(tank + 9));
  // 0.7 x 4 = 2.8 and 0.7 x 8 = 5.6, so the bounds leave room for rounding.
  EXPECT_GE(tankDamage, 2) << "(10 - 3) / 10 x 4..8";
  EXPECT_LE(tankDamage, 6);
}

TEST_F(BlastScene, ThePushMovesAtMostTwelveBodiesAndOnlyThoseInRange) {
  const Vector3 blast{0.f, 100.f, 0.f};
  std::vector<Rigidbody*> bodies;
  // Four rows of five, x from -2 to 2 and z from 1 to 4. The farthest centre is about 4.5 m away,
  // well inside the 10 m push, so only the cap can hold the count at 12.
  for (int i = 0; i < 20; ++i) {
    Object& crate = Box(blast + Vector3(static_cast<float>(i % 5) - 2.f, 0.f, static_cast<float>(i / 5) + 1.f),
                        Vector3::one * 0.3f, Physics::ItemLayer);
    Rigidbody* body = crate.AddComponent<Rigidbody>();
    // Without gravity a crate stays at rest until it is pushed, so any speed counts as a push.
    body->useGravity = false;
    bodies.push_back(body);
  }
  const auto moved = [&] {
    int count = 0;
    for (Rigidbody* body : bodies) count += body->velocity().sqrMagnitude() > 0.f ? 1 : 0;
    return count;
  };
  scene.Frames(1);
  GameUtility::ExplosionForce(blast, 10.f);
  EXPECT_EQ(moved(), 12);

  // Speeds from the first push are wiped, so the next count holds the second push alone.
  for (Rigidbody* body : bodies) body->SetVelocity(Vector3::zero);
  // From here the crates at (-2, 1) and (-1, 1) have their centres 0.5 and about 1.12 m away. The
  // next nearest, at (-2, 2), is 1.5 m off and its near face 1.35 m, outside the 1.2 m radius.
  const Vector3 aside = blast + Vector3(-2.f, 0.f, 0.5f);
  GameUtility::ExplosionForce(aside, 1.2f);
  EXPECT_EQ(moved(), 2) << "the buffer's later slots still name the first blast's bodies";
}
}  // namespace
