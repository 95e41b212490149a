// The tank's set-up, its driver's input and its frame: the direct turn, speed, rpm, dust,
// track debris and track sound.
#include "bots_vehicles/TankControl.h"

#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/TankRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Renderer.h"

namespace {
// Dust per metre travelled and track debris per second at full speed, right by the camera.
constexpr float DUST_PER_METRE = 10.f;
constexpr float DEBRIS_RATE = 256.f;
// Debris flies only from tracks rolling faster than this, in m/s.
constexpr float DEBRIS_SPEED = 1.f;

void SetDebris(ParticleSystem* particles, float rate) {
  if (particles) particles->emission.rateOverTimeMultiplier = rate;
}
}  // namespace

void TankControl::Awake() {
  // Makes a repeated call harmless: the vehicle is set up and the track materials are fetched
  // once.
  if (setUp_) return;
  setUp_ = true;
  vehicleControl = GetComponent<VehicleControl>();
  if (VehicleControl* vehicle = vehicleControl.get()) vehicle->SetupVehicle();
  if (Renderer* left = trackRendererL.get()) trackMatL = left->material();
  if (Renderer* right = trackRendererR.get()) trackMatR = right->material();
  if (!rigid) rigid = GetComponent<Rigidbody>();
  if (Rigidbody* body = rigid.get(); body && centerOfMass) body->SetCenterOfMass(centerOfMass->localPosition());
}

void TankControl::Update() {
  if (!vehicleControl || !rigid) return;
  // Comes first because the turn below uses the steering it sets; Effects comes last because it
  // needs this frame's currentSpeed.
  Inputs();
  Rigidbody& body = *rigid;
  // Turns the transform directly, apart from the wheel torque, and only while the body is not
  // already spinning fast: a turnSpeed of 15 sets the limit at 3.
  if (steer != 0.f && body.angularVelocity().magnitude() < turnSpeed / 5.f)
    transform().Rotate({0.f, turnSpeed * steer * Time::deltaTime, 0.f});
  currentSpeed = body.velocity().magnitude();
  // Closes a share of the gap equal to the frame time, 2% in a 0.02 s frame. The clamp stops a
  // frame longer than a second from overshooting.
  if (const WheelCollider* first = wheels.empty() ? nullptr : wheels.front().wheelCollider.get())
    currentRpm += (first->rpm() - currentRpm) * Mathf::Clamp01(Time::deltaTime);
  Effects();
}

// Picks one source of input, the first that applies, and leaves it in steer, motorTorque and
// brakeTorque for WheelPhysics to use in the next physics step. Repair is tested first, so it
// overrides a player and a bot alike.
void TankControl::Inputs() {
  const VehicleControl& vehicle = *vehicleControl;
  const NpcControl* bot = vehicle.GetTheNpcDriver();
  if (vehicle.gettingRepaired > 0.f) {
    steer = motorTorque = 0.f;
    brakeTorque = TankRules::HOLD_BRAKE;
  } else if (vehicle.IsPlayer()) {
    steer = VirtualInput::GetAxis("Horizontal");
    motorTorque = VirtualInput::GetAxis("Vertical");
    brakeTorque = TankRules::Brake(motorTorque, velocityRelative.z);
  } else if (!bot && vehicle.IsOnlyServer()) {
    steer = motorTorque = 0.f;
    brakeTorque = TankRules::HOLD_BRAKE;
  } else if (!bot) {
    // At 2 per second the stick takes half a second from 0 to full, which evens out jumps between
    // received values.
    const float step = TankRules::RECEIVED_INPUT_RATE * Time::deltaTime;
    steer = Mathf::MoveTowards(steer, vehicle.recivedSteer, step);
    motorTorque = Mathf::MoveTowards(motorTorque, vehicle.recivedThrust, step);
    brakeTorque = 0.f;
  } else {
    // The wanted movement is turned into the tank's axes, so that x means sideways and z means
    // forward for BotDriver.
    const TankRules::DriveInput input =
        TankRules::BotDriver(transform().InverseTransformDirection(bot->targetToMove), velocityRelative.z,
                             bot->distToEnemy, bot->shootRange, bot->obstacleCoolDown);
    steer = input.steer;
    motorTorque = input.thrust;
    brakeTorque = input.brake;
  }
}

void TankControl::Effects() {
  const float distance = vehicleControl->distToLocalCam;
  // Fades evenly with distance: 1 at the camera, 0.75 at 25 m, 0 from 100 m on.
  const float near = Mathf::Clamp01(1.f - distance / TankRules::EFFECTS_DISTANCE);
  // The share of top speed, 0.5 at 7.5 of 15 m/s; topSpeed must not be 0.
  const float sf = distance > TankRules::EFFECTS_DISTANCE ? 0.f : currentSpeed / topSpeed;
  if (ParticleSystem* dust = trackDustParticle.get()) dust->emission.rateOverDistance = near * DUST_PER_METRE;
  const auto debris = [&](const WheelSet& wheel) {
    const WheelCollider* collider = wheel.wheelCollider.get();
    const bool rolling = collider && collider->isGrounded() && currentSpeed > DEBRIS_SPEED;
    // At half speed and 25 m away this gives 0.5 * 0.75 * 256 = 96 a second. The 0 for a lifted or
    // slow wheel is still written, which ends the earlier emission.
    return rolling ? sf * near * DEBRIS_RATE : 0.f;
  };
  // front() and back() are undefined on an empty list; with a single wheel both sides follow it.
  if (!wheels.empty()) {
    SetDebris(trackLParticle.get(), debris(wheels.front()));
    SetDebris(trackRParticle.get(), debris(wheels.back()));
  }
  if (AudioSource* rattle = tracksSound.get()) {
    // Time scale is a factor so that the sound slows with the game. The volume below is already
    // full at a third of top speed.
    rattle->pitch = (sf + tracksPitchOffset) * Time::timeScale;
    rattle->volume = std::clamp(sf * 3.f, 0.f, 1.f);
  }
}
