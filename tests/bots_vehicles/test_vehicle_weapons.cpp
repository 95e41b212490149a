/*
 * Checks the rules for vehicle guns (shot echoes, heat, barrel kick, aim limits and bot targets),
 * then how a tank applies them to guns that another peer controls. The rules are pure functions,
 * so a caller carries the heat from step to step itself. In the scene tests an aim arrives as
 * text, is stored with the seat and turns the gun in later frames. Occupants are only known after
 * a frame, so a shot before the first one does nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BotsFixture.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleWeaponRules.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace {
using Rules = VehicleWeaponRules;

TEST(VehicleWeaponRules, AFastGunEchoesEveryFifthOrSecondShotWhileOptimisedAndOtherGunsEveryShot) {
  struct Case {
    float fireRate;
    bool optimise;
    std::vector<int> due;
  } cases[] = {
      {0.1f, true, {5, 10, 15}},
      {0.2f, true, {2, 4, 6, 8, 10, 12, 14}},
      {0.3f, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {3.f, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {0.1f, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {0.f, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    std::vector<int> due;
    // Shots count from 1, so at 0.1 s the first echo is the fifth shot. At 0.3 s and slower, or at
    // a fire rate of 0, each shot is echoed even when optimising.
    for (int shot = 1; shot <= 15; ++shot)
      if (Rules::EchoDue(c.fireRate, c.optimise, shot)) due.push_back(shot);
    EXPECT_EQ(due, c.due) << c.fireRate << (c.optimise ? " optimised" : "");
  }
}

TEST(VehicleWeaponRules, AGunFiredWithoutPauseOverheatsAfterItsDurationAndIsLockedUntilItHasCooledDown) {
  Rules::Heat heat;
  const float frame = 0.02f;
  int frames = 0;
  while (!heat.overheated && frames < 1000) {
    // The returned heat goes into the next call. At 0.02 s a frame, 4 s take about 200 frames, and
    // the tolerance allows for one frame and rounding.
    heat = Rules::HeatStep(heat, 4.f, true, frame);
    ++frames;
  }
  EXPECT_NEAR(frames * frame, 4.f, 0.021f);
  int cooling = 0;
  while (heat.overheated && cooling < 1000) {
    heat = Rules::HeatStep(heat, 4.f, false, frame);
    ++cooling;
  }
  EXPECT_NEAR(cooling * frame, 4.f, 0.021f) << "locked until the heat is back at 0";
  // A duration of 0 must leave the heat as it is instead of dividing by it.
  EXPECT_EQ(Rules::HeatStep({1.f, false}, 0.f, true, 1.f), (Rules::Heat{1.f, false})) << "a gun without heat";
}

TEST(VehicleWeaponRules, TheBarrelSitsBackAfterAShotAndReturnsAsTheTimerRunsDown) {
  struct Case {
    // With a fire rate of 4 the barrel stays fully back until the timer reaches 3.5, then slides
    // home over one second: at 3 it is halfway, at 2.5 at rest.
    float fireTimer, kick;
  } cases[] = {{4.f, -1.f}, {3.5f, -1.f}, {3.f, -0.5f}, {2.5f, 0.f}, {-1.f, 0.f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Rules::BarrelKickZ(c.fireTimer, 4.f), c.kick) << c.fireTimer;
}

TEST(VehicleWeaponRules, TheGunsPitchAndYawStayWithinTheirLimitsUnlessALimitIsZero) {
  // 30 degrees up and 40 to the right; pitch is positive downward.
  const Vector3 up30right40 = Quaternion::Euler(-30.f, 40.f, 0.f) * Vector3::forward;
  struct Case {
    Vector2 limit, angles;
  } cases[] = {
      {{10.f, 0.f}, {-10.f, 40.f}},
      {{0.f, 0.f}, {-30.f, 40.f}},
      {{45.f, 25.f}, {-30.f, 25.f}},
  };
  // The limit's x bounds pitch and its y bounds yaw, each by itself: {10, 0} cuts -30 to -10 but
  // leaves the yaw of 40 alone.
  for (const Case& c : cases) {
    const Vector2 angles = Rules::AimAngles(up30right40, c.limit);
    EXPECT_NEAR(angles.x, c.angles.x, 0.01f) << c.limit.x;
    EXPECT_NEAR(angles.y, c.angles.y, 0.01f) << c.limit.y;
  }
  // Yaw is signed, so 100 degrees to the left reads -100 and not 260.
  EXPECT_NEAR(Rules::AimAngles(Quaternion::Euler(0.f, -100.f, 0.f) * Vector3::forward, {}).y, -100.f, 0.01f);
  const Quaternion half = Rules::TurnToward(Quaternion::identity, Quaternion::Euler(0.f, 90.f, 0.f), 45.f);
  EXPECT_NEAR(half.eulerAngles().y, 45.f, 0.01f);
  // Only 10 degrees remain and 45 are allowed, so the turn ends exactly on the target instead of
  // passing it.
  EXPECT_EQ(Rules::TurnToward(Quaternion::identity, Quaternion::Euler(0.f, 10.f, 0.f), 45.f),
            Quaternion::Euler(0.f, 10.f, 0.f));
}

TEST(VehicleWeaponRules, ABotsMainGunAimsTwoPercentOfTheDistanceAboveItsEnemyAndItsMachineGunAtIt) {
  const Vector3 enemy{0.f, 5.f, 100.f};
  // Two percent of 100 m is 2 m, and the common raise of 1 m makes the 3 m expected here. Seat 1
  // gets only the common raise.
  EXPECT_EQ(Rules::BotTarget(true, enemy, 100.f, 0, {}, Vector3::forward) + Vector3::up, enemy + Vector3::up * 3.f)
      << "with the raise every target gets";
  EXPECT_EQ(Rules::BotTarget(true, enemy, 100.f, 1, {}, Vector3::forward) + Vector3::up, enemy + Vector3::up);
  EXPECT_EQ(Rules::BotTarget(false, enemy, 100.f, 0, {1.f, 2.f, 3.f}, Vector3::right), Vector3(1000.f, 2.f, 3.f));
}

// A tank copy whose seat 0 has a turret and whose seat 1's gun sits on that turret, each
// manned by a bot that another peer runs.
class RemoteGuns : public BotsFixture {
 protected:
  RemoteGuns() {
    tank = Object::Create("Tank")->AddComponent<VehicleControl>();
    // Both guns hang from the turret while the seats hang from the tank, so turning the turret
    // carries the guns along but not the occupants.
    Transform* turret = Part("Turret", &tank->transform(), {0.f, 2.f, 0.f});
    for (int i = 0; i < 2; ++i) {
      VehicleControl::VehicleSeat seat;
      seat.seat = Part("Seat" + std::to_string(i), &tank->transform(), {});
      seat.weapon.weaponTransform = Part("Gun" + std::to_string(i), turret, {0.f, 0.5f, 0.f});
      tank->vehicleSeats.push_back(seat);
      auto* bot = Object::Create("Bot")->AddComponent<NpcControl>();
      NpcManager::RegisterNpc(std::to_string(10 + i), bot);
      bot->transform().SetParent(seat.seat.get(), false);
    }
    // Set on the stored element, because push_back copied the local seat.
    tank->vehicleSeats[0].turret = turret;
  }
  static Transform* Part(const std::string& name, Transform* parent, Vector3 at) {
    Object* part = Object::Create(name);
    part->transform().SetParent(parent, false);
    part->transform().SetLocalPosition(at);
    return &part->transform();
  }
  // Frames long enough for a remote gun to reach its aim in one.
  void Frame() { engine.Frame(0.25f); }
  VehicleControl* tank = nullptr;
};

TEST_F(RemoteGuns, ARemoteGunKeepsItsPoseUntilTheFirstAimArrivesAndAGunOnTheTurretYawsRelativeToIt) {
  Transform& turret = *tank->vehicleSeats[0].turret;
  turret.SetLocalRotation(Quaternion::Euler(0.f, 30.f, 0.f));
  Transform& topGun = *tank->vehicleSeats[1].weapon.weaponTransform;
  Frame();
  EXPECT_EQ(topGun.localRotation(), Quaternion::identity) << "no aim yet";
  EXPECT_EQ(turret.localEulerAngles().y, 30.f);

  // Straight ahead of the tank while the turret stays turned: the top gun, which sits on
  // it, holds itself 30 degrees against it.
  const Vector3 ahead = topGun.position() + Vector3::forward * 100.f;
  // The aim goes through the same text a peer would send, so it arrives rounded to one decimal,
  // which over 100 m hardly shifts the angle.
  tank->RpcSyncWeaponAim(1, VehicleSyncText::WriteAim(ahead));
  Frame();
  EXPECT_EQ(turret.localEulerAngles().y, 30.f);
  // Euler angles may come back as 330 for the same pose, so Signed brings them to -30 before the
  // comparison.
  EXPECT_NEAR(VehicleWeaponRules::Signed(topGun.localEulerAngles().y), -30.f, 0.5f);
  EXPECT_NEAR(topGun.forward().x, 0.f, 0.01f) << "pointing where it was sent";

  tank->RpcSyncWeaponAim(1, "1.0, NaN, 3.0");
  // The stored aim is the rounded one, so it is compared with the text's round trip and not with
  // the exact point.
  EXPECT_EQ(tank->vehicleSeats[1].weapon.recivedAimPos, VehicleSyncText::ReadAim(VehicleSyncText::WriteAim(ahead)))
      << "a broken aim keeps the last";
}

TEST_F(RemoteGuns, AShotOpensAWindowOnlyForAMannedSeatThatHasNotOverheated) {
  tank->LocalShoot(0);
  EXPECT_EQ(tank->vehicleSeats[0].weapon.isFiring, 0.f) << "the seats' occupants are not known before a frame";
  Frame();
  tank->LocalShoot(0);
  EXPECT_EQ(tank->vehicleSeats[0].weapon.isFiring, VehicleControl::REMOTE_TRIGGER) << "a bot's shot";
  tank->vehicleSeats[1].weapon.overheated = true;
  tank->LocalShoot(1);
  // Any value at or below zero means a closed window, so an exact 0 is not required after a frame
  // has run.
  EXPECT_LE(tank->vehicleSeats[1].weapon.isFiring, 0.f) << "an overheated gun opens none";
  // The tank has only seats 0 and 1. These calls must return without reaching into the seat list.
  tank->LocalShoot(2);
  tank->LocalShoot(-1);
}
}  // namespace
