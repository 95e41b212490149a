/*
 * Checks where spawns and safe spots land on a physics ground, and which registered vehicle counts
 * as closest. The fixture lays the ground and seeds the random source that the placement calls
 * draw from. The search test needs neither: it runs its own engine and fills the static vehicle
 * registry.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "match/GameUtility.h"
#include "world/MapManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"

namespace {
struct Placement : ::testing::Test {
  Engine engine;
  RandomSource random;
  Placement() {
    random.InitState(11);
    Object* ground = Object::Create("Ground");
    // The box is 2 high and centred at y = -1, so its top lies at 0. It reaches 150 each way,
    // enough for a base at x = 100 with offsets up to 30.
    ground->AddComponent<BoxCollider>()->SetSize({300, 2, 300});
    ground->transform().SetPosition({0, -1, 0});
  }
};

TEST_F(Placement, SpawnSpotsLieAlongTheBaseOnTheGround) {
  auto* map = Object::Create("Map")->AddComponent<MapManager>();
  Object* base = Object::Create("SpawnPoint_Red");
  base->transform().SetPosition({100, 50, 0});
  // A scale of 30 allows offsets from -30 to 30 in steps of ten. The base's own height of 50 must
  // not show in the spots.
  base->transform().SetLocalScale({30, 1, 30});
  map->spawnPoints = {&base->transform()};
  std::set<float> offsets;
  for (int i = 0; i < 200; ++i) {
    const Vector3 spot = GameUtility::GetSpawnPointPos(0, random);
    EXPECT_NEAR(spot.y, 0.1f, 0.02f);
    EXPECT_EQ(spot.z, 0.f);
    offsets.insert(spot.x - 100.f);
  }
  EXPECT_EQ(offsets, (std::set<float>{-30, -20, -10, 0, 10, 20, 30}));

  std::vector<std::string> warnings;
  const int listener = Log::AddListener([&](LogLevel, const std::string& line) { warnings.push_back(line); });
  // With one spawn point, index 1 is past the end and -1 before the start. Each gives the zero
  // vector and one warning.
  EXPECT_EQ(GameUtility::GetSpawnPointPos(1, random), Vector3::zero);
  EXPECT_EQ(GameUtility::GetSpawnPointPos(-1, random), Vector3::zero);
  Log::RemoveListener(listener);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(Placement, ASafeSpotIsHalfAMetreAboveTheGroundOrNearTheOriginWithoutIt) {
  for (int i = 0; i < 20; ++i) {
    const Vector3 spot = GameUtility::GetSafeSpot({0, 5, 0}, 4.f, random);
    EXPECT_NEAR(spot.y, 0.5f, 0.02f);
    EXPECT_LE(std::abs(spot.x), 4.f);
  }
  const Vector3 high = GameUtility::GetSafeSpot({0, 500, 0}, 4.f, random);
  EXPECT_EQ(high.y, 500.f) << "too high for the ray: the jittered origin";
}
}  // namespace

namespace {
TEST(Nearest, PlayersAndVehiclesAreSearchedInRegistryOrder) {
  Engine engine;
  EXPECT_EQ(GameUtility::GetClosestVehicle({0, 0, 0}), nullptr);
  EXPECT_EQ(GameUtility::GetClosestPlayer({0, 0, 0}), nullptr);
  auto* far = Object::Create("far")->AddComponent<VehicleControl>();
  far->transform().SetPosition({50, 0, 0});
  auto* near = Object::Create("near")->AddComponent<VehicleControl>();
  near->transform().SetPosition({-5, 0, 0});
  // The farther vehicle is registered first, so returning the first entry would fail: 50 away
  // against 5.
  VehiclesManager::RegisterVehicle(1, far);
  VehiclesManager::RegisterVehicle(2, near);
  EXPECT_EQ(GameUtility::GetClosestVehicle({0, 0, 0}), near);
  Object::Destroy(&near->gameObject());
  engine.Frame(0.02f);
  EXPECT_EQ(GameUtility::GetClosestVehicle({0, 0, 0}), far) << "a gone entry is skipped";
  // The registry is static, so entries left here would still be there for later tests.
  VehiclesManager::vehicles.Clear();
}
}  // namespace
