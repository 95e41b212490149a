// The owner's input step: the buttons, the stick with sprint, jump and stance, the look from
// touches, gyroscope or mouse, the capsules by stance, and at each physics step the hand-off
// of the wanted velocity to the body; the ground and head-room tests.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameLibrary.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/Gadget.h"
#include "soldier/MovementRules.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/Weapon.h"

namespace {
// Seconds from a sprint press to the ResetTap that PressSprint schedules for it.
constexpr float TAP_WINDOW = 0.2f;
constexpr float JUMP_IMPULSE = 500.f;
constexpr float GROUND_RETEST = 0.5f;
// Multiplied by the fixed step to give the share of the remaining angle turned per call: with a
// step of 0.02 s that is 0.6.
constexpr float TURN_RATE = 30.f;
constexpr float RATTLE_VOLUME = 0.3f;
constexpr float CAMERA_FADE = 0.1f;
constexpr float MOUSE_LOOK = 4.f;
constexpr float TOUCH_LOOK = 0.5f;
constexpr float TOUCH_SWAY = 10.f;
constexpr float GYRO_SWAY = 30.f;
// Bounds mouseX and mouseY only; the view angles have already taken the full movement by then.
constexpr float MAX_LOOK_STEP = 3.f;
constexpr float MAX_RECOIL_PITCH = 90.f;
// The ground ray starts this high above the feet and reaches this far down.
constexpr float GROUND_RAY_START = 0.5f;
constexpr float GROUND_RAY = 1.f;
constexpr float HEADROOM_RAY_START = 0.1f;
// The extra fall acceleration never lets a body fall faster than this.
constexpr float MAX_FALL_SPEED = 1000.f;


// Moves value by a share of the gap to target. The share is clamped to 0..1, so a long step lands
// on the target and never passes it: from 0 toward 10 at rate 0.2 gives 2.
float TowardBy(float value, float target, float rate) { return value + (target - value) * Mathf::Clamp01(rate); }

// The owner's held weapon or gadget: its kind, model and sights' magnification.
struct HeldItem {
  InventoryType type;
  int model;
  float magnification;
};
// Empty when there is no combat part, nothing in hand, an item of another type, or an entry whose
// gadget or weapon pointer is null. Callers therefore need only this one test before reading the
// fields.
std::optional<HeldItem> Held(PlayerCombat* combat) {
  const InventoryItem* held = combat ? combat->GetCurrLocalInventory() : nullptr;
  if (!held) return std::nullopt;
  if (held->type == InventoryType::gadget && held->gadget)
    return HeldItem{held->type, static_cast<int>(held->gadget->model), held->gadget->magnification};
  if (held->type == InventoryType::weapon && held->weapon)
    return HeldItem{held->type, static_cast<int>(held->weapon->model), held->weapon->magnification};
  return std::nullopt;
}
}  // namespace

// The order matters: Movement settles the stance first, so the pitch limits in UpdateTouchMovement
// and the capsules both follow the stance of this same frame. In a vehicle Movement is skipped,
// but the look is still read because the seat's view uses it.
void PlayerControl::ControlPlayer() {
  CombatButtons();
  DispatchButtons();
  if (!IsInVehicle()) Movement();
  UpdateTouchMovement();
  SizeCapsules();
}

void PlayerControl::DispatchButtons() {
  PlayerVehicle* seat = playerVehicle.get();
  if (VirtualInput::GetButtonDown("F")) {
    // The local shared pointer keeps the offer alive through the pick-up, even if interactionItem
    // is replaced meanwhile. A weapon on offer takes the press before any vehicle does.
    const std::shared_ptr<InteractionItem> offer = interactionItem;
    if (offer && offer->type == InteractionType::pickWeapon && offer->weapon) {
      if (playerCombat) playerCombat->PickTheWeaponUp(*offer->weapon);
    } else if (seat) {
      // Into the offered vehicle, out of the current one, or into the nearest.
      seat->GetInOutVehicle();
    }
  }
  // Only the press and the release change it, so the HUD's repair button, which holds the
  // same button, repairs as the key does.
  if (!seat) return;
  if (IsInVehicle() && VirtualInput::GetButtonDown("R")) seat->repairing = true;
  // The release is heard outside a vehicle too, so a player who leaves the seat with the button
  // held does not keep repairing set.
  if (VirtualInput::GetButtonUp("R")) seat->repairing = false;
}

void PlayerControl::Movement() {
  inputX = VirtualInput::GetAxis("Horizontal");
  inputY = VirtualInput::GetAxis("Vertical");
  // While the body hangs under a parent the direction is zero, so the stick gives no wanted
  // velocity.
  const Transform& body = transform();
  const Vector3 direction =
      body.parent() ? Vector3::zero : MovementRules::MoveDirection(body.right(), body.forward(), inputX, inputY);

  // Comes before the sprint inputs are gathered, because it clears aiming and tryingToAttack and
  // may change crouch; the press thus counts in this frame's decision.
  if (VirtualInput::GetButtonDown("LeftShift")) PressSprint();
  tryingToAttack -= Time::deltaTime;

  MovementRules::SprintInput sprint;
  sprint.autoSprint = autoSprint;
  sprint.moveLength = direction.magnitude();
  sprint.inputY = inputY;
  sprint.aiming = playerCombat && playerCombat->aiming;
  sprint.crouch = crouch;
  sprint.tryingToAttack = tryingToAttack;
  sprint.sprintHeld = VirtualInput::GetButton("LeftShift");
  // Must precede the speed, which reads the new running value. The held item is looked up only
  // while running.
  SetRunning(MovementRules::Sprinting(sprint));
  _moveDir = direction * MovementRules::Speed(playerSpeed, running, crouch, running && HoldsHeavyItem());

  // The ray is cast only when the cooldown has run below zero. Between tests the stored answer
  // stands, so grounded can lag behind the moment the body leaves the ground.
  if (groundRaycastCooldown < 0.f) {
    groundRaycastCooldown = GROUND_RETEST;
    grounded = IsGrounded();
  }
  // Either the jump button or the count of sprint taps can ask for a jump. The count is cleared at
  // once so that the same taps cannot ask again, and a crouched or prone soldier rises as far as
  // the ceiling lets it.
  if (MovementRules::Jumps(grounded, myRigidVel.y, tapped, VirtualInput::GetButtonDown("Jump"))) {
    tapped = 0;
    if (Rigidbody* rigid = myRigid.get()) rigid->AddForce(Vector3::up * JUMP_IMPULSE, ForceMode::Impulse);
    if (crouch > 0) crouch = CrouchGuess();
  }

  if (VirtualInput::GetButtonDown("LeftCtrl")) PressStance();
  TurnBody();
}

// Sprinting drops the sights and the attack timer and gets the soldier up. The camera move and
// rattle play even when a low ceiling makes CrouchGuess return a lowered stance. Each press also
// adds a tap for the jump test in Movement.
void PlayerControl::PressSprint() {
  if (playerCombat) playerCombat->aiming = false;
  if (crouch > 0) {
    crouch = CrouchGuess();
    CrossFadeCamera("Cam_Get_Up");
    Rattle(RATTLE_VOLUME);
  }
  tryingToAttack = 0.f;
  ++tapped;
  Invoke("ResetTap", [this] { ResetTap(); }, TAP_WINDOW);
}

// Steps the stance from 0 through 1 to 2. The next press makes it 3, which is replaced by whatever
// stance the head room allows, so crouch never stays at 3 and a soldier under a low ceiling is not
// forced upright into it.
void PlayerControl::PressStance() {
  if (++crouch >= 3) {
    CrossFadeCamera("Cam_Get_Up");
    crouch = CrouchGuess();
  }
  Rattle(RATTLE_VOLUME);
  if (crouch == 2) CrossFadeCamera("Cam_Go_Prone");
}

// Sends the command on a change only; Movement calls this every frame, and without the test each
// frame would send one.
void PlayerControl::SetRunning(bool run) {
  if (run == running) return;
  running = run;
  SendCommand(&PlayerControl::CmdRunning, int32_t{run ? 1 : 0});
}

// Yaw goes to the body and pitch to the camera pivot, so looking up or down never tilts the
// capsule. Recoil is subtracted here and not stored in _lookDir: a look pitch of 10 with recoil 4
// aims at 6, which is higher, and the player's own aim is kept underneath. Within ControlPlayer
// this runs before UpdateTouchMovement, so it uses the look left by the previous call.
void PlayerControl::TurnBody() {
  Rigidbody* rigid = myRigid.get();
  if (!rigid) return;
  const Vector2 recoil = playerCombat ? playerCombat->recoilSpring : Vector2::zero;
  const float turn = std::min(1.f, Time::fixedDeltaTime * TURN_RATE);
  // The body's rotation is frozen to physics, so it is turned directly, at once on every frame.
  rigid->SetRotation(
      Quaternion::Lerp(rigid->rotation(), Quaternion::Euler(0.f, _lookDir.y - recoil.y, 0.f), turn));
  if (!camParent) return;
  Transform& pivot = camParent->transform();
  pivot.SetLocalRotation(
      Quaternion::Lerp(pivot.localRotation(), Quaternion::Euler(_lookDir.x - recoil.x, 0.f, 0.f), turn));
  // Copies the pivot's eased rotation instead of easing separately, so the weapon camera cannot
  // drift from the view.
  if (Object* weaponCam = playerCombat ? playerCombat->weaponCam.get() : nullptr)
    weaponCam->transform().SetLocalRotation(pivot.localRotation());
}

// Adds this frame's look to _lookDir and leaves a bounded measure of the movement in mouseX and
// mouseY. The same movement pays off recoil pitch, which is taken from the combat part at the
// start and written back after both branches.
void PlayerControl::UpdateTouchMovement() {
  PlayerCombat* combat = playerCombat.get();
  float recoilPitch = combat ? combat->recoilSpring.x : 0.f;
  if (Application::isMobilePlatform()) {
    Vector2 gyro = Vector2::zero;
    // With both gyroscope sensitivities at zero the sensor is not read; PlayerHUD sets them so
    // when the device has none.
    if (gyroLookSensitivity > 0.f || gyroAdsSensitivity > 0.f) {
      const Vector3 rate = Input::gyro().rotationRate();
      gyro = Vector2(-rate.x, -rate.y) * GetCamSensitivity(true);
    }
    const float s = GetCamSensitivity(false) * TOUCH_LOOK;
    const float sway = Time::fixedDeltaTime * TOUCH_SWAY;
    // The right half of the screen turns the view.
    const float half = static_cast<float>(Screen::width / 2);
    for (const Touch& touch : Input::touches()) {
      if (touch.position.x <= half) continue;
      const Vector2 d = touch.deltaPosition;
      _lookDir.x -= d.y * s;
      _lookDir.y += d.x * s;
      // Vertical movement wears the recoil down whichever way it goes: recoil 5 with a drag of 3
      // and a still gyroscope leaves 2. A result below zero is clamped after the branches.
      if (recoilPitch > 0.f) recoilPitch -= std::fabs(d.y) + std::fabs(gyro.y);
      mouseX = TowardBy(mouseX, d.x, sway);
      mouseY = TowardBy(mouseY, -d.y, sway);
    }
    _lookDir.x += gyro.x;
    _lookDir.y += gyro.y;
    const float gyroSway = Time::fixedDeltaTime * GYRO_SWAY;
    // Runs without a touch as well. When the gyroscope is still the target is zero, so this also
    // lets the values left by an ended drag die away.
    mouseX = TowardBy(mouseX, 2.f * gyro.y, gyroSway);
    mouseY = TowardBy(mouseY, 2.f * gyro.x, gyroSway);
  } else {
    const float s = GetCamSensitivity(false) * MOUSE_LOOK;
    const float lookX = VirtualInput::GetAxis("Mouse X");
    const float lookY = VirtualInput::GetAxis("Mouse Y");
    _lookDir.x -= lookY * s;
    _lookDir.y += lookX * s;
    if (recoilPitch > 0.f) recoilPitch -= std::fabs(lookY);
    mouseX = lookX;
    mouseY = -lookY;
  }
  if (combat) combat->recoilSpring.x = std::clamp(recoilPitch, 0.f, MAX_RECOIL_PITCH);
  mouseX = std::clamp(mouseX, -MAX_LOOK_STEP, MAX_LOOK_STEP);
  mouseY = std::clamp(mouseY, -MAX_LOOK_STEP, MAX_LOOK_STEP);
  // The vehicle camera limits the view in a seat.
  if (IsInVehicle()) return;
  // Applied after Movement, so going prone narrows the pitch in the same frame. The heavy item
  // matters only when prone and is looked up only then.
  const Vector2 limits = MovementRules::PitchLimits(crouch, crouch == 2 && HoldsHeavyItem());
  _lookDir.x = std::clamp(_lookDir.x, limits.x, limits.y);
  _lookDir.y = MovementRules::WrapYaw(_lookDir.y);
}

// A scope view in a vehicle counts as aiming does on foot. Gyroscope values are returned as
// stored, without the magnification. For the others, half the magnification divides, but never by
// less than 1: at 4 an adsSensitivity of 1 becomes 0.5, while at 2 or below it stays 1.
float PlayerControl::GetCamSensitivity(bool gyro) {
  const bool aiming = playerCombat && playerCombat->aiming;
  const bool seated = IsInVehicle();
  const bool close = seated ? GetVehicleView() == VehicleView::scope : aiming;
  if (gyro) return close ? gyroAdsSensitivity : gyroLookSensitivity;
  // Through the held item's sights the view turns slower by their magnification.
  const std::optional<HeldItem> held = aiming && !seated ? Held(playerCombat.get()) : std::nullopt;
  const float magnification = held ? held->magnification : 1.f;
  return (close ? adsSensitivity : camSensitivity) / std::max(1.f, magnification * 0.5f);
}

bool PlayerControl::HoldsHeavyItem() {
  const std::optional<HeldItem> held = Held(playerCombat.get());
  return held && MovementRules::IsHeavyItem(held->type, held->model);
}

void PlayerControl::SizeCapsules() {
  if (!characterGraphics) return;
  for (const Ref<CapsuleCollider>& capsule : characterGraphics->controllerColliders) {
    if (!capsule) continue;
    // Height and centre come from one rule and are set together; a new height about the old centre
    // would lift the capsule's foot or sink it.
    const MovementRules::Capsule size = MovementRules::CapsuleFor(crouch, capsule->radius());
    capsule->SetHeight(size.height);
    capsule->SetCenter(Vector3(0.f, size.centre, 0.f));
  }
}

void PlayerControl::CrossFadeCamera(const char* state) {
  if (Animator* rig = _camAnim.get(); rig && rig->gameObject().activeInHierarchy())
    rig->CrossFadeInFixedTime(state, CAMERA_FADE);
}

void PlayerControl::Rattle(float volume) {
  const GameLibrary* library = GameLibrary::Instance;
  AudioSource* source = playerCombat ? playerCombat->gunSoundSub.get() : nullptr;
  // The empty list has to be ruled out first, since the random pick below would have no valid
  // index.
  if (!library || !source || library->weaponRattle.empty()) return;
  source->PlayOneShot(library->weaponRattle[Random::Range(0, static_cast<int>(library->weaponRattle.size()))], volume);
}

// The ray starts 0.5 above the feet and is 1 long, so it ends 0.5 below them; feet slightly sunk
// into the floor still find it. groundType is written only on a hit and keeps its last value in
// the air.
bool PlayerControl::IsGrounded() {
  RaycastHit hit;
  if (!Physics::Raycast(transform().position() + Vector3::up * GROUND_RAY_START, Vector3::down, hit, GROUND_RAY,
                        raycastMask))
    return false;
  const Object* ground = hit.collider ? &hit.collider->gameObject() : nullptr;
  groundType = ground && (ground->tag == "Concrete" || ground->tag == "Metal") ? "concrete" : "dirt";
  return true;
}

// Measures from 0.1 above the feet, so a ceiling 1.5 above them is reported as 1.4. A ray that
// hits nothing passes on an empty value, meaning no ceiling within reach.
int PlayerControl::CrouchGuess() const {
  RaycastHit hit;
  std::optional<float> ceiling;
  if (Physics::Raycast(transform().position() + Vector3::up * HEADROOM_RAY_START, Vector3::up, hit,
                       MovementRules::HEADROOM_RAY, raycastMask))
    ceiling = hit.distance;
  return MovementRules::StanceForHeadroom(ceiling);
}

void PlayerControl::FixedUpdate() {
  if (IsInVehicle()) return;
  Rigidbody* rigid = myRigid.get();
  if (!rigid) {
    // Without a body there is nothing to measure, so the velocity received by the network
    // transform stands in.
    if (const PlayerNetTransform* sync = _netTransform.get()) myRigidVel = sync->_recivedVel;
    return;
  }
  myRigidVel = rigid->velocity();
  if (!isOwned() || health < 1) return;
  // The body falls faster than the world's gravity alone and never rises faster than it walks.
  const float vertical =
      std::clamp(myRigidVel.y, -MAX_FALL_SPEED, playerSpeed) + Physics::gravity().y * Time::fixedDeltaTime;
  // The stick replaces the horizontal velocity outright, while the vertical part carries on from
  // the body. Falling at 5 with gravity -9.81 and a step of 0.02 s gives about -5.2, before the
  // physics adds its own gravity.
  const Vector3 wanted(_moveDir.x, vertical, _moveDir.z);
  // A kinematic body is left alone: SceneControl makes it so while the soldier is out of play.
  if (wanted.magnitude() > 0.01f && !rigid->isKinematic()) rigid->SetVelocity(wanted);
}
