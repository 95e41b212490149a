/*
 * Checks the tank's driving arithmetic on plain values, then its effect on a built tank. The plain
 * tests run tables of input and expected result through TankRules. The fixture registers a
 * template with a body, one seat and two tracks, and each Make() instantiates another tank from
 * it. The later tests hand that tank a received state and call FixedUpdate themselves, or seat a
 * bot and run an engine frame, then read the body, the stick values and the brake.
 */
#include <gtest/gtest.h>

#include "BotsFixture.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/TankRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleSwingarm.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {
// Hard braking needs the stick at its very end: -1 at speed 3 gives 10, but -0.99 gives 0. With
// the stick fully back, standstill still counts as forward motion and brakes, while at -2 the tank
// already rolls the stick's way and is left free.
TEST(TankRules, ADriverBrakesALittleWithTheStickReleasedAndHardWithTheStickFullyAgainstTheMotion) {
  struct Case {
    float thrust, forwardSpeed, brake;
  } cases[] = {
      {0.f, 4.f, 0.1f}, {0.f, 0.f, 0.1f},  {-1.f, 3.f, 10.f},  {-1.f, 0.f, 10.f}, {1.f, -0.5f, 10.f},
      {1.f, 3.f, 0.f},  {-1.f, -2.f, 0.f}, {-0.99f, 3.f, 0.f}, {0.5f, -1.f, 0.f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TankRules::Brake(c.thrust, c.forwardSpeed), c.brake) << c.thrust << " at " << c.forwardSpeed;
}

// The left wheel gets thrust plus steer and the right one thrust minus steer, held to -1 to 1 and
// multiplied by 1000: 0.5 and 0.25 give 750 and 250. The limit is 10 * 15 = 150 rpm, and 150
// itself is not over it. Above it a wish for 1000 after a last torque of 600 stays at 600, while 0
// or -1000 is obeyed at once.
TEST(TankRules, AWheelTurningFasterThanTenTimesTopSpeedPushesNoHarderButObeysALighterOrReversedStick) {
  struct Case {
    float rpm, thrust, steer;
    bool left;
    float lastTorque, torque;
  } cases[] = {
      {150.f, 1.f, 0.f, true, 0.f, 1000.f},      {150.1f, 1.f, 0.f, true, 600.f, 600.f},
      {150.1f, 1.f, 0.f, true, 1000.f, 1000.f},  {150.1f, -1.f, 0.f, true, 1000.f, -1000.f},
      {150.1f, 0.f, 0.f, false, 1000.f, 0.f},    {-400.f, -1.f, 0.f, false, 0.f, -1000.f},
      {0.f, 0.5f, 0.25f, true, 0.f, 750.f},      {0.f, 0.5f, 0.25f, false, 0.f, 250.f},
      {0.f, 1.f, 1.f, true, 0.f, 1000.f},        {0.f, 0.f, 1.f, false, 0.f, -1000.f},
      {0.f, -1.f, -1.f, true, 0.f, -1000.f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TankRules::MotorTorque(c.rpm, 15.f, c.thrust, c.steer, c.left, 1000.f, c.lastTorque), c.torque)
        << c.rpm << " rpm, " << c.thrust << " thrust, " << c.steer << " steer, last " << c.lastTorque;
}

// Steer is the sideways part of the movement over its length: 3 / 5 = 0.6. Thrust is the forward
// part, 4, unless the enemy is within 50 and the obstacle timer is below 0; then thrust is 0 and
// the brake 10. A zero movement has no direction, so it must give steer 0, and its thrust of 0
// brings the light brake.
TEST(TankRules, ABotDriverStopsAndBrakesWithItsEnemyInRangeAndClearButStillSteers) {
  struct Case {
    Vector3 movement;
    float distToEnemy, obstacleCoolDown;
    TankRules::DriveInput input;
  } cases[] = {
      {{3.f, 0.f, 4.f}, 40.f, -1.f, {0.6f, 0.f, 10.f}},  // in range and clear: holds still
      {{3.f, 0.f, 4.f}, 60.f, -1.f, {0.6f, 4.f, 0.f}},   // out of range: drives on
      {{3.f, 0.f, 4.f}, 40.f, 0.5f, {0.6f, 4.f, 0.f}},   // the line of fire is blocked
      {{0.f, 0.f, 0.f}, 60.f, -1.f, {0.f, 0.f, 0.1f}},   // nowhere to go
      {{0.f, 0.f, 1.f}, 60.f, -1.f, {0.f, 1.f, 0.f}},
  };
  for (const Case& c : cases) {
    const TankRules::DriveInput input = TankRules::BotDriver(c.movement, 2.f, c.distToEnemy, 50.f, c.obstacleCoolDown);
    EXPECT_FLOAT_EQ(input.steer, c.input.steer) << c.distToEnemy;
    EXPECT_FLOAT_EQ(input.thrust, c.input.thrust) << c.distToEnemy;
    EXPECT_FLOAT_EQ(input.brake, c.input.brake) << c.distToEnemy;
  }
}

TEST(TankRules, ACopyJumpsToAFarOrUnloadedStateAndRestsOnlyWithoutInput) {
  // The gap must exceed 10 to jump, so exactly 10 is still closed gradually.
  EXPECT_TRUE(TankRules::Snaps(12.f, false));
  EXPECT_FALSE(TankRules::Snaps(10.f, false));
  EXPECT_FALSE(TankRules::Snaps(9.f, false));
  EXPECT_TRUE(TankRules::Snaps(0.5f, true)) << "before the map has loaded";
  // The limits 0.05 and 0.02 still count as rest. All the conditions must hold together, so a
  // stick value of 0.1 alone ends it.
  EXPECT_TRUE(TankRules::AtRest(0.05f, 0.02f, 0.f, 0.f));
  EXPECT_FALSE(TankRules::AtRest(0.06f, 0.f, 0.f, 0.f));
  EXPECT_FALSE(TankRules::AtRest(0.f, 0.03f, 0.f, 0.f));
  EXPECT_FALSE(TankRules::AtRest(0.f, 0.f, 0.f, 0.1f));
}

TEST(TankRules, WithoutADriverTheEngineFadesOverThreeSecondsToHalfPitchAndADriverBringsItBackAtOnce) {
  float volume = 0.75f;
  int frames = 0;
  // Each frame takes off 0.75 / 3 * 0.02 = 0.005, so 150 frames reach silence. The tolerance below
  // allows one frame more for rounding, and the bound of 1000 ends the loop if the fade stalls.
  while (volume > 0.f && frames < 1000) {
    volume = TankRules::MasterVolume(volume, false, 0.75f, 3.f, 0.02f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.02f, 3.f, 0.021f);
  // The pitch runs from half to full with the volume: at 0.375 of 0.75 it is 1.2 * 0.75 = 0.9, and
  // at silence 0.6. With a driver the volume does not matter.
  EXPECT_FLOAT_EQ(TankRules::LowLayerPitch(1.2f, false, 0.375f, 0.75f), 0.9f);
  EXPECT_FLOAT_EQ(TankRules::LowLayerPitch(1.2f, false, 0.f, 0.75f), 0.6f);
  EXPECT_FLOAT_EQ(TankRules::LowLayerPitch(1.2f, true, 0.f, 0.75f), 1.2f);
  EXPECT_FLOAT_EQ(TankRules::MasterVolume(0.f, true, 0.75f, 3.f, 0.02f), 0.75f) << "full in one frame";
}

TEST(TankRules, ASwingArmTurnsByItsWheelsTravelAlongItsAxis) {
  // The travel of 0.1 times 60 gives 6 degrees, added to the rest angle of 5 or, with the flag
  // set, taken from it.
  EXPECT_FLOAT_EQ(VehicleSwingarm::ArmAngle(0.1f, false, 60.f, 5.f), 11.f);
  EXPECT_FLOAT_EQ(VehicleSwingarm::ArmAngle(0.1f, true, 60.f, 5.f), -1.f);
  const Vector3 v{1.f, 2.f, 3.f};
  EXPECT_EQ(TankRules::OnAxis(v, TankRules::AXIS_X), 1.f);
  EXPECT_EQ(TankRules::OnAxis(v, TankRules::AXIS_Y), 2.f);
  EXPECT_EQ(TankRules::OnAxis(v, TankRules::AXIS_Z), 3.f);
  EXPECT_EQ(TankRules::OnAxis(v, 3), 0.f) << "no single axis";
}

// A tank's body on a vehicle that this peer does not simulate, with its two tracks drawn in
// one shared material.
class TankCopy : public BotsFixture {
 protected:
  TankCopy() {
    // The builder reaches the shared material through this fixture, so the template may be
    // instantiated only while the fixture lives.
    Templates::Register("TestTank", [this] {
      Object* root = Object::Create("TestTank");
      root->AddComponent<BoxCollider>();
      auto* body = root->AddComponent<Rigidbody>();
      // Without this the body would fall during engine frames, as there is no ground here.
      body->useGravity = false;
      auto* vehicle = root->AddComponent<VehicleControl>();
      Object* driver = Object::Create("Seat0");
      driver->transform().SetParent(&root->transform(), false);
      // A tank finds its driver under this transform, so the bot test parents its bot to it.
      vehicle->vehicleSeats.emplace_back().seat = &driver->transform();
      auto* tank = root->AddComponent<TankControl>();
      tank->rigid = body;
      for (Ref<Renderer>* track : {&tank->trackRendererL, &tank->trackRendererR}) {
        Object* part = Object::Create("Track");
        part->transform().SetParent(&root->transform(), false);
        auto* renderer = part->AddComponent<MeshRenderer>();
        // Both tracks begin with the same material, so they scroll apart only if the tank makes a
        // copy for each.
        renderer->SetSharedMaterial(shared);
        *track = renderer;
      }
      return root;
    });
  }
  static TankControl* Make() {
    return Object::Instantiate("TestTank", Vector3::zero, Quaternion::identity)->GetComponent<TankControl>();
  }
  std::shared_ptr<Material> shared = std::make_shared<Material>();
};

TEST_F(TankCopy, ACopyFarFromTheReceivedStateJumpsToItAndANearOneClosesTwoFixedStepsOfTheGapAStep) {
  TankControl* tank = Make();
  VehicleControl& vehicle = *tank->vehicleControl;
  // The step is called directly, so just one correction runs between two checks.
  tank->FixedUpdate();
  EXPECT_EQ(tank->rigid->position(), Vector3::zero) << "nothing received, nothing followed";

  // The fields are position, rotation and velocity, then two more values. The gap of 12 is over
  // 10, so position, heading and velocity are all taken over in one step.
  vehicle.SetData("12,0,0*0,90,0*1,0,0*0*0");
  tank->FixedUpdate();
  EXPECT_EQ(tank->rigid->position(), Vector3(12, 0, 0));
  EXPECT_NEAR(tank->transform().eulerAngles().y, 90.f, 0.01f);
  EXPECT_EQ(tank->rigid->velocity(), Vector3(1, 0, 0));

  // The gap is now 9, so the copy moves only part of the way: with a step of 0.02 s that is 9 *
  // 0.04 = 0.36.
  vehicle.SetData("21,0,0*0,90,0*1,0,0*0*0");
  tank->FixedUpdate();
  EXPECT_NEAR(tank->rigid->position().x, 12.f + 9.f * 2.f * Time::fixedDeltaTime, 1e-4f);
}

TEST_F(TankCopy, ABotDriverWithItsEnemyInRangeAndInSightStopsWithTheBrakeButStillSteers) {
  TankControl* tank = Make();
  auto* bot = Object::Create("Bot")->AddComponent<NpcControl>();
  NpcManager::RegisterNpc("3", bot);
  // Sitting under the seat is enough to make the bot the driver; no other call tells the tank.
  bot->transform().SetParent(tank->vehicleControl->vehicleSeats[0].seat.get(), false);
  // Its first frame draws its shooting range at random.
  engine.Frame(0.02f);
  bot->targetToMove = {3.f, 0.f, 4.f};
  bot->shootRange = 50.f;
  bot->distToEnemy = 40.f;
  bot->obstacleCoolDown = -1.f;
  engine.Frame(0.02f);
  EXPECT_EQ(tank->vehicleControl->GetTheNpcDriver(), bot);
  EXPECT_FLOAT_EQ(tank->GetThrust(), 0.f);
  EXPECT_FLOAT_EQ(tank->brakeTorque, TankRules::HOLD_BRAKE);
  EXPECT_FLOAT_EQ(tank->GetSteer(), 0.6f);
  // Only the distance changes, now beyond the 50 of the shooting range, so the brake must come off
  // again.
  bot->distToEnemy = 60.f;
  engine.Frame(0.02f);
  EXPECT_NEAR(tank->GetThrust(), 4.f, 0.05f) << "out of range it drives on";
  EXPECT_FLOAT_EQ(tank->brakeTorque, 0.f);
}

TEST_F(TankCopy, TwoTanksNeverShareTheirTracksScrolling) {
  TankControl* first = Make();
  TankControl* second = Make();
  ASSERT_TRUE(first->trackMatL && first->trackMatR && second->trackMatL);
  // The scroll offset lives in the material, so one shared by two tanks would turn the tracks of
  // both. The shared one must also stay untouched, or tanks made later would start with a shifted
  // track.
  EXPECT_NE(first->trackMatL, shared);
  EXPECT_NE(first->trackMatL, first->trackMatR);
  EXPECT_NE(first->trackMatL, second->trackMatL);
  first->trackMatL->SetMainTextureOffset({0.5f, 0.f});
  EXPECT_EQ(second->trackMatL->mainTextureOffset(), Vector2(0.f, 0.f));
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0.f, 0.f));
}
}  // namespace
