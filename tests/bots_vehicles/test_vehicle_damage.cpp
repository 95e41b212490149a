// The end of a tank's life on one peer: the host's orders for a health, the burn on a copy
// and a tank ramming a wall of the map.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleDamage.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "tests/world/WorldScene.h"
#include "world/Destructable.h"

namespace {
using Orders = VehicleDamage::Orders;

TEST(VehicleDamage, TheHostOrdersTheBurnAtTwoAndTheExplosionAtMinusEightEachOnceAndBothAfterOneHeavyHit) {
  struct Case {
    int health;
    bool exploding, tooHot;
    Orders orders;
  } cases[] = {
      {3, false, false, {}},
      {2, false, false, {true, false}},
      {2, true, false, {}},
      {-7, true, false, {}},
      {-8, true, false, {false, true}},
      {-8, true, true, {}},
      {-10, false, false, {true, true}},  // 10 to -10 in one hit: the burn, then the explosion
      {-10, false, true, {true, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VehicleDamage::HealthOrders(c.health, c.exploding, c.tooHot), c.orders)
        << c.health << (c.exploding ? " burning" : "") << (c.tooHot ? " exploding" : "");
}

// A tank copy with four leak spots, alone in a match with a wall of the map.
struct TankAtAWall : WorldScene {
  TankAtAWall() : WorldScene(4) {
    static std::once_flag once;
    std::call_once(once, [] { RegisterPlaceableTemplates(); });
    wall = map->SpawnObject("Wall_Brick_1", Vector3::zero, Vector3::zero, Vector3::one, {});
    Object* root = Object::Create("Tank");
    root->AddComponent<BoxCollider>();
    body = root->AddComponent<Rigidbody>();
    body->useGravity = false;
    vehicle = root->AddComponent<VehicleControl>();
    damage = root->AddComponent<VehicleDamage>();
    for (int i = 0; i < 4; ++i) {
      Object* spot = Object::Create("Leak" + std::to_string(i));
      spot->transform().SetParent(&root->transform(), false);
      damage->fireLeakSpots.push_back(&spot->transform());
    }
    Frames(1);
  }
  Destructable::DestructiveSide& side() const { return wall->GetComponent<Destructable>()->destructiveSides[0]; }
  void Ram(float speed) {
    Collision contact;
    contact.collider = side().representive.get();
    contact.relativeVelocity = {0.f, 0.f, -speed};
    contact.contacts.push_back({});
    contact.contacts.back().point = side().representive->transform().position();
    damage->OnCollisionEnter(contact);
  }

  Object* wall = nullptr;
  Rigidbody* body = nullptr;
  VehicleControl* vehicle = nullptr;
  VehicleDamage* damage = nullptr;
};

TEST(VehicleDamage, ABurnTakesOneHealthAtEachLeakSpotHalfASecondApartAndAnExplosionOrderedWithItEndsIt) {
  TankAtAWall scene;
  scene.vehicle->health = 2;
  scene.damage->FireAndExplode(true);
  scene.Frames(29);
  EXPECT_EQ(scene.vehicle->health, 2);
  scene.Frames(2);
  EXPECT_EQ(scene.vehicle->health, 1);
  scene.Frames(150);
  EXPECT_EQ(scene.vehicle->health, -2) << "four spots, then the burn waits out its 5 s";
  ASSERT_TRUE(scene.vehicle) << "only the host destroys it";

  // The burn and the explosion ordered in one frame: the explosion ends the burn at once.
  scene.vehicle->health = -10;
  scene.damage->FireAndExplode(true);
  scene.damage->FireAndExplode(false);
  scene.Frames(60);
  EXPECT_EQ(scene.vehicle->health, -10) << "no spot burns on after the explosion's order";
}

TEST(VehicleDamage, ATankHittingAWallAtTwoMetresASecondBreaksItsSidesAndPloughsOnButNotAtOnePointNine) {
  TankAtAWall scene;
  ASSERT_EQ(scene.map->destructables.size(), 1u);
  scene.vehicle->lastVehVelocity = {0.f, 0.f, 3.f};
  scene.body->SetVelocity({0.f, 0.f, 0.5f});
  scene.Ram(1.9f);
  EXPECT_EQ(scene.side().health, 100);
  EXPECT_EQ(scene.body->velocity(), Vector3(0.f, 0.f, 0.5f));
  scene.Ram(2.f);
  EXPECT_LE(scene.side().health, 0);
  EXPECT_EQ(scene.body->velocity(), Vector3(0.f, 0.f, 3.f)) << "the speed it had before the wall";
}
}  // namespace
