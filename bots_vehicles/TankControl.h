#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class AudioSource;
class Material;
class ParticleSystem;
class Renderer;
class Rigidbody;
class Transform;
class VehicleControl;
class VehicleSwingarm;
class WheelCollider;

// A tank's drive on every copy: the driver's input (the stick of a local driver, a bot's
// wanted movement, the received input elsewhere) turned into wheel torque, brake and a
// direct turn, the speed cap, the followers' smoothing toward the received state, and
// tracks, wheels, arms, dust and track sound near the camera. Which copy simulates the tank
// is the vehicle's to say; the others keep simulating too, pulled toward what they received.
class TankControl : public Component {
 public:
  enum class Sides { right, left };

  struct WheelSet {
    Sides wheelSide = Sides::right;
    // Driven and braked.
    bool isMotor = false;
    Ref<WheelCollider> wheelCollider;
    // The suspension bone moved to the wheel, and the visible wheel.
    Ref<Transform> wheelBone;
    Ref<Transform> wheelMesh;
    // Track links beside the wheel, which follow its height halfway.
    Ref<Transform> wheelLast;
    Ref<Transform> wheelNext;
    // Objects that copy the wheel's spin.
    std::vector<Ref<Transform>> wheelCopyRot;
  };

  Ref<VehicleControl> vehicleControl;
  // m/s, each frame.
  float currentSpeed = 0.f;
  // The first wheel's rpm, eased.
  float currentRpm = 0.f;
  // In the tank's own axes, z forward, each physics step.
  Vector3 velocityRelative;
  // m/s: the speed cap, which also scales the torque cut-off, the effects and the engine.
  float topSpeed = 15.f;
  // Degrees a second of the direct turn at full steering.
  float turnSpeed = 15.f;
  // A wheel's motor torque at full input.
  float maxTorque = 1000.f;
  // The thrust input, forward positive, and the steering, right positive: -1..1 for a player.
  float motorTorque = 0.f;
  float brakeTorque = 0.f;
  float steer = 0.f;
  Ref<Rigidbody> rigid;
  Vector3 rigVelocity;
  float rigVelocityMag = 0.f;
  // Radians a second, in the tank's own axes.
  Vector3 rigRelAngVelocity;
  // Its local position becomes the body's centre of mass.
  Ref<Transform> centerOfMass;
  // At least one; whether the first and the last touch the ground decides the left and
  // the right track debris.
  std::vector<WheelSet> wheels;
  std::vector<Ref<VehicleSwingarm>> swingarms;
  float trackScrollScale = 20.f;
  Ref<Renderer> trackRendererL;
  Ref<Renderer> trackRendererR;
  // This tank's own copies of the track materials, so that no other tank's tracks scroll.
  std::shared_ptr<Material> trackMatL;
  std::shared_ptr<Material> trackMatR;
  // Degrees the track wheels of each side have turned.
  float trackLRot = 0.f;
  float trackRRot = 0.f;
  Ref<AudioSource> tracksSound;
  float tracksPitchOffset = 1.f;
  Ref<ParticleSystem> trackDustParticle;
  Ref<ParticleSystem> trackLParticle;
  Ref<ParticleSystem> trackRParticle;

  float GetThrust() const { return motorTorque; }
  float GetSteer() const { return steer; }
  Vector3 GetRigidVelocity() const { return rigVelocity; }
  float GetRigidVelocityMag() const { return rigVelocityMag; }
  Vector3 GetRigidRelAngVelocity() const { return rigRelAngVelocity; }
  Vector3 GetVelocityRelative() const { return velocityRelative; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Inputs();
  void Effects();
  // On the copies that do not simulate the tank: toward the last received state.
  void Smoothing();
  void WheelPhysics(WheelSet& wheel);
  void WheelAnimation(WheelSet& wheel);

  bool setUp_ = false;
};
