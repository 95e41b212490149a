/*
 * Tests wheel colliders on a four-wheeled car: resting height and load, driving and braking, and
 * the friction curve by itself. SetUp builds the car on a floor, and the tests set torques on all
 * four wheels and step the world. The car needs steps to settle on its suspension before its
 * height or loads mean anything.
 */
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace {
class Wheels : public PhysicsFixture {
 protected:
  // A 1000 kg body on four wheels of 0.4 m with 0.3 m of travel, hung 0.2 m below its centre.
  void SetUp() override {
    Floor();
    // Starts 0.05 m above the resting height of 0.75, so the car settles with a small drop.
    car = BodyBox("Car", {0, 0.8f, 0}, {2, 0.5f, 4}, 1000.f);
    for (float x : {-1.f, 1.f})
      for (float z : {-1.5f, 1.5f}) {
        Object* o = Object::Create("Wheel");
        o->transform().SetParent(&car->transform(), false);
        o->transform().SetLocalPosition({x, -0.2f, z});
        WheelCollider* wheel = o->AddComponent<WheelCollider>();
        wheel->radius = 0.4f;
        wheel->suspensionDistance = 0.3f;
        wheels.push_back(wheel);
      }
  }
  void SetMotor(float torque) {
    for (WheelCollider* w : wheels) w->motorTorque = torque;
  }
  void SetBrake(float torque) {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  }

  Rigidbody* car = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_F(Wheels, ABodyOnFourWheelsRestsAtItsSuspensionHeight) {
  Steps(100);
  // Wheel centres a radius above the floor, the suspension at its target: half of 0.3 m out.
  EXPECT_NEAR(car->transform().position().y, 0.4f + 0.15f + 0.2f, 0.005f);
  EXPECT_NEAR(car->velocity().magnitude(), 0.f, 0.01f);
  for (WheelCollider* w : wheels) {
    ASSERT_TRUE(w->isGrounded());
    // The four wheels sit symmetrically around the centre, so each carries 1000 / 4 = 250 kg. The
    // ground then pushes back on each with about 250 * 9.81 = 2452.5 N.
    EXPECT_FLOAT_EQ(w->sprungMass(), 250.f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_NEAR(hit.force, 250.f * 9.81f, 50.f);
    Vector3 position;
    Quaternion rotation;
    w->GetWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 0.4f, 0.005f);
  }
}

TEST_F(Wheels, MotorTorqueDrivesTheBodyForwardAndBrakeTorqueStopsIt) {
  Steps(50);
  SetMotor(300.f);
  Steps(100);
  const Vector3 driven = car->transform().position();
  EXPECT_GT(driven.z, 1.f);
  EXPECT_GT(car->velocity().z, 1.f);
  EXPECT_NEAR(driven.x, 0.f, 0.05f) << "straight ahead";
  EXPECT_GT(wheels[0]->rpm(), 10.f);

  SetMotor(0.f);
  // The motor is cut first, so that the brakes work against the car's motion alone.
  SetBrake(3000.f);
  Steps(100);
  EXPECT_LT(car->velocity().magnitude(), 0.05f);
  const float stopped = car->transform().position().z;
  Steps(25);
  EXPECT_NEAR(car->transform().position().z, stopped, 0.01f) << "and stays stopped";
  EXPECT_NEAR(wheels[0]->rpm(), 0.f, 1.f);
}

TEST_F(Wheels, AFrictionCurveRisesToItsExtremumAndSettlesAtItsAsymptote) {
  const WheelFrictionCurve curve;  // 0.4 -> 1, 0.8 -> 0.5
  EXPECT_FLOAT_EQ(curve.Evaluate(0.f), 0.f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.4f), 1.f);
  // The sign of the slip does not matter, just its size.
  EXPECT_FLOAT_EQ(curve.Evaluate(-0.4f), 1.f);
  // Between the extremum at 0.4 and the asymptote at 0.8 the curve falls from 1 to 0.5; beyond
  // that it stays flat.
  EXPECT_GT(curve.Evaluate(0.6f), 0.5f);
  EXPECT_LT(curve.Evaluate(0.6f), 1.f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.8f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(5.f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Grip(0.1f), 1.f) << "a gripping tyre holds with its peak";
  WheelFrictionCurve stiff = curve;
  stiff.stiffness = 2.f;
  // Stiffness scales the curve's value: 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(stiff.Evaluate(5.f), 1.f);
}
}  // namespace
