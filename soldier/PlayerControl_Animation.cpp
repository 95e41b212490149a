// The soldier's animation on every copy, the first-person weapon and camera on the owner,
// the chest that follows the aim, the fall of a dead body and the hit reaction.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "soldier/AnimationRules.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/Gadget.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
constexpr float CROSS_FADE = 0.1f;
// The shake loses three units a second, so a full shake of 1 is gone in about a third of a second.
constexpr float CAM_SHAKE_FADE = 3.f;
constexpr float PIVOT_RATE = 8.f;
constexpr float RUN_RELOAD_RATE = 3.f;
// How much a crouched soldier's chest leans into its aim.
constexpr float CROUCHED_CHEST = 67.5f;
// Compared with the absolute vertical speed of a dead body, so being thrown upwards counts as much
// as dropping.
constexpr float FALLING_SPEED = 3.f;
constexpr float HIT_REACTION_WEIGHT = 0.5f;
// AnimateBody rewrites the weights of layers 1 and 2 on each pass. The reaction has a layer of its
// own, so its weight is not overwritten there.
constexpr int HIT_LAYER = 4;

// Expects the state of layer 1, the layer on which AnimateBody looks for a reload.
bool IsReloading(const AnimatorStateInfo& upper) {
  return upper.IsName("Reloading_Pistol") || upper.IsName("Reloading_Rifle") || upper.IsName("Reloading_Prone");
}

// Heavy items slow the holder's sprint and carry pose.
bool HeavyItem(const InventoryItem* item) {
  // Empty hands are a normal case: AnimateBody passes the current item without testing it.
  if (!item) return false;
  // An item with a weapon is judged by that weapon alone; the gadget is looked at only when there
  // is none.
  if (item->weapon)
    return item->weapon->model == WeaponModel::MG42 || item->weapon->model == WeaponModel::BAR1918A2;
  return item->gadget &&
         (item->gadget->model == GadgetModel::Bazooka || item->gadget->model == GadgetModel::Panzerfaust);
}

}  // namespace

// The order of the exits matters. The camera rig comes first, so a shake still fades while the
// owner is dead or in a vehicle. Death is tested before the vehicle, so a body killed in its seat
// is still handled as a dead one.
void PlayerControl::Animate() {
  const bool local = this == Local;
  if (local) AnimateCameraRig();
  // A dedicated server's own player never deploys: while it waits nobody sees its body or
  // shoots at it, so its body is not animated.
  const bool unseen = IsHostsOwnPlayer() && Application::isDedicatedServer() && !ready;
  // Written on each pass in both directions, so the pose comes back as soon as the host's player
  // is ready.
  if (CharacterGraphics* model = characterGraphics.get(); model && model->GetAnimator())
    model->GetAnimator()->writesPose = !unseen;
  if (health <= 0) {
    AnimateDeadBody();
    return;
  }
  if (IsInVehicle()) return;
  if (local) {
    AnimateWeapon();
    AnimatePivotHeight();
  }
  if (!unseen) AnimateBody();
}

void PlayerControl::AnimateCameraRig() {
  // Fades before the rig is tested, so the value runs down even while there is no usable animator.
  // With a frame of 0.02 s it drops by 0.06.
  camShake = Mathf::MoveTowards(camShake, 0.f, CAM_SHAKE_FADE * Time::deltaTime);
  Animator* rig = _camAnim.get();
  if (!rig || !rig->isInitialized()) return;
  rig->SetLayerWeight(1, camShake);
  // Aiming sets the idle motion's speed to 0, which holds the camera still.
  rig->SetFloat("IdleSpeed", playerCombat && playerCombat->aiming ? 0.f : 1.f);
  const Animator* holder = playerCombat ? playerCombat->weaponHolderAnim.get() : nullptr;
  // The holder's flag is written at the end of AnimateBody, which runs later in the same pass, so
  // the rig follows the sprint one pass behind.
  if (headBob && holder && holder->isInitialized()) rig->SetBool("Running", holder->GetBool("Running"));
}

void PlayerControl::AnimateWeapon() {
  PlayerCombat* combat = playerCombat.get();
  const InventoryItem* held = combat ? combat->GetCurrLocalInventory() : nullptr;
  if (!held || !combat->weaponTransform || !GetLocalCamera()) return;
  // The item's type decides which pointer is used, so at most one of weapon and gadget is set
  // below.
  const Weapon* weapon = held->type == InventoryType::weapon ? held->weapon.get() : nullptr;
  const Gadget* gadget = held->type == InventoryType::gadget ? held->gadget.get() : nullptr;
  const float step = Time::fixedDeltaTime;

  // Each call removes a share of what is left of the kick. With a step of 0.02 that is 0.4 of x
  // and y but 0.3 of z, so the push along z lasts longer.
  Vector3& kick = combat->weaponKick;
  kick.x = Mathf::Lerp(kick.x, 0.f, step * 20.f);
  kick.y = Mathf::Lerp(kick.y, 0.f, step * 20.f);
  kick.z = Mathf::Lerp(kick.z, 0.f, step * 15.f);
  // The sway chases the kick that has just been faded, at a much lower rate, so it builds up late
  // and outlasts the kick.
  combat->swayZ = Mathf::Lerp(combat->swayZ, kick.x, step * 3.f);

  // Keeps extreme sensitivity settings from swinging the weapon too far or hardly at all: a
  // setting of 5 counts as 2, and 0.1 counts as 0.5.
  const float k = std::clamp(combat->aiming ? adsSensitivity : camSensitivity, 0.5f, 2.f);
  AnimationRules::WeaponPoseInput in;
  in.aiming = combat->aiming;
  in.sprinting = running;
  in.prone = crouch == 2;
  in.mg42 = weapon && weapon->model == WeaponModel::MG42;
  in.obstacle = obstacleTimer > 0.f;
  in.throwing = combat->grenadeStates > 0;
  in.kick = kick;
  in.sy = mouseY * k;
  in.sx = -mouseX * k;
  in.stickX = inputX;
  in.sway = combat->swayZ * combat->accuracy;
  in.bob = AnimationRules::WeaponBob(Time::time, running, inputX, inputY);
  in.accuracy = combat->accuracy;
  in.aimZ = weapon ? weapon->aimZoffset : gadget ? gadget->aimZoffset : 0.f;
  in.camFov = camFov;
  // The sight at index 1 is read only if the list has at least two entries. It counts as a scope
  // only while its object exists and is active.
  if (weapon && weapon->weaponSights.size() > 1) {
    const Weapon::WeaponSight& sight = weapon->weaponSights[1];
    in.scoped = sight.type == Weapon::WeaponSightTypes::scope && sight.sightObj && sight.sightObj->activeSelf();
    in.scopeOffset = weapon->scopeAimOffset;
  }
  const AnimationRules::WeaponPose pose = AnimationRules::WeaponPoseTarget(in);
  Transform& pivot = combat->weaponTransform->transform();
  // Capped at 1 so a fast pose lands on its target: a rate of 60 with a step of 0.02 would give
  // 1.2.
  const float t = std::min(1.f, pose.rate * step);
  pivot.SetLocalRotation(Quaternion::Slerp(pivot.localRotation(), Quaternion::Euler(pose.angles), t));
  pivot.SetLocalPosition(Vector3::Lerp(pivot.localPosition(), pose.position, t));
}

// Moves the camera parent and the weapon camera by the same fraction towards the same height, so
// view and weapon sink and rise together when the stance changes.
void PlayerControl::AnimatePivotHeight() {
  PlayerCombat* combat = playerCombat.get();
  if (!combat || !combat->GetCurrLocalInventory()) return;
  const float height = AnimationRules::PivotHeight(crouch);
  // At a rate of 8, a frame of 0.125 s or longer reaches the height in one go.
  const float t = Mathf::Clamp01(Time::deltaTime * PIVOT_RATE);
  for (Object* pivot : {camParent.get(), combat->weaponCam.get()}) {
    if (!pivot) continue;
    const Vector3 at = pivot->transform().localPosition();
    // The target repeats the current z, so only x and y move and any depth offset is kept.
    pivot->transform().SetLocalPosition(Vector3::Lerp(at, Vector3(0.f, height, at.z), t));
  }
}

void PlayerControl::AnimateBody() {
  CharacterGraphics* model = characterGraphics.get();
  if (!model || !model->IsAnimInitialized()) return;
  Animator& body = *model->GetAnimator();
  const Transform* pivot = camParent ? &camParent->transform() : nullptr;
  // The velocity is turned into the soldier's own axes first, so running north while facing north
  // reads as forward and not as a world direction.
  const AnimationRules::BodyParameters parameters =
      AnimationRules::Body(transform().InverseTransformDirection(myRigidVel), playerSpeed, crouch,
                           pivot ? pivot->eulerAngles().x : 0.f, pivot ? pivot->localEulerAngles().x : 0.f);
  body.SetFloat("InputX", parameters.inputX);
  body.SetFloat("InputY", parameters.inputY);
  body.SetFloat("Speed", parameters.speed);
  body.SetFloat("AimUp", parameters.aimUp);

  PlayerCombat* combat = playerCombat.get();
  const InventoryItem* prop = combat && combat->inventoryProp ? &*combat->inventoryProp : nullptr;
  Weapon* propWeapon = prop ? prop->weapon.get() : nullptr;
  // A prop with a weapon is never treated as a gadget, so exactly one branch places the prop
  // below.
  Gadget* propGadget = prop && !propWeapon ? prop->gadget.get() : nullptr;
  const bool hasProp = propWeapon || propGadget;
  const bool handFlag = AnimationRules::HandFlag(
      propWeapon ? std::optional(propWeapon->model) : std::nullopt,
      propGadget ? std::optional(propGadget->model) : std::nullopt,
      propWeapon && propWeapon->weaponClass == Weapon::WeaponClass::sideArm);

  const std::string_view wanted = AnimationRules::BodyState(running, crouch, hasProp, handFlag);
  // A new fade starts only when the body is in another state and no fade is under way; otherwise
  // each pass would start it again. A state wanted in the middle of a fade is picked up by a later
  // pass.
  if (!body.GetCurrentAnimatorStateInfo(0).IsName(wanted) && !body.IsInTransition(0))
    body.CrossFade(wanted, CROSS_FADE, 0);

  // Any transition on layer 1 counts as reloading too, so the blend into and out of the reload is
  // covered as well as the state itself.
  const bool reloading = IsReloading(body.GetCurrentAnimatorStateInfo(1)) || body.IsInTransition(1);
  const auto [rifle, pistol] = AnimationRules::UpperBodyWeights(hasProp, reloading, running, crouch, handFlag);
  body.SetLayerWeight(1, rifle);
  body.SetLayerWeight(2, pistol);
  if (propWeapon) {
    propWeapon->transform().SetLocalPosition(running ? propWeapon->myRunPos : propWeapon->myPropPos);
    propWeapon->transform().SetLocalEulerAngles(running ? propWeapon->myRunRot : propWeapon->myPropRot);
    // A leg with no angles for this model, or without an object, keeps the rotation it has.
    for (int leg = 0; leg < static_cast<int>(propWeapon->bipod.size()); ++leg)
      if (const auto angles = AnimationRules::BipodLeg(propWeapon->model, leg, crouch == 2))
        if (Object* pivotOfLeg = propWeapon->bipod[leg].get()) pivotOfLeg->transform().SetLocalEulerAngles(*angles);
  } else if (propGadget) {
    propGadget->transform().SetLocalPosition(running ? propGadget->myRunPos : propGadget->myPropPos);
    propGadget->transform().SetLocalEulerAngles(running ? propGadget->myRunRot : propGadget->myPropRot);
  }

  Animator* holder = combat && this == Local ? combat->weaponHolderAnim.get() : nullptr;
  if (!holder || !holder->isInitialized()) return;
  holder->SetBool("Running", running);
  // Reloading and heavy items share one blend value. At three units a second it takes about a
  // third of a second to go from 0 to 1.
  const float carry = combat->isReloading || HeavyItem(combat->GetCurrLocalInventory()) ? 1.f : 0.f;
  holder->SetFloat("RunReload", Mathf::MoveTowards(holder->GetFloat("RunReload"), carry, RUN_RELOAD_RATE * Time::deltaTime));
  // Movement as a share of the current top speed: 2 out of 4 gives 0.5. A speed of 0 would divide
  // by zero, so it yields 0.
  holder->SetFloat("Speed", playerSpeed > 0.f ? _moveDir.magnitude() / playerSpeed : 0.f);
}

void PlayerControl::AnimateDeadBody() {
  // Thrown by a blast or falling: either way it flails until it lands. The speed is the body's
  // own as it is now: the one kept before the last physics step may be that of a fall the step
  // has just ended on the ground.
  const float vertical = myRigid ? myRigid->velocity().y : myRigidVel.y;
  if (CharacterGraphics* model = characterGraphics.get(); model && std::fabs(vertical) > FALLING_SPEED)
    model->FlailDeadBody();
}

// Overwrites the chest's world rotation with the aim. Sprinting, prone, distant, seated and dead
// soldiers are left out and keep their animated chest.
void PlayerControl::LateUpdate() {
  CharacterGraphics* model = characterGraphics.get();
  if (health <= 0 || !model || model->IsOnLOD() || running || crouch == 2 || !camParent || IsInVehicle()) return;
  Transform* chest = model->GetBoneChest();
  if (!chest) return;
  const Vector3 look = camParent->transform().eulerAngles();
  // Angles come as 0 to 360, so a look of 350 becomes -10. Unconverted, the division below would
  // turn the chest by about 233 degrees.
  float pitch = look.x > 90.f ? look.x - 360.f : look.x;
  // Added before the division by 1.5, so a crouched soldier looking level has its chest pitched by
  // 45 degrees.
  if (crouch == 1) pitch += CROUCHED_CHEST;
  chest->SetRotation(Quaternion::Euler(pitch / 1.5f, look.y, look.z));
}

// Matters only for the dead, and a bullet striking the body does not count as landing.
void PlayerControl::OnCollisionEnter(const Collision& collision) {
  if (health > 0 || (collision.collider && collision.collider->CompareTag("Bullet"))) return;
  CharacterGraphics* model = characterGraphics.get();
  if (!model || !model->LandDeadBody()) return;
  if (AudioSource* voice = vocal.get(); voice && voice->isPlaying()) voice->Stop();
}

// Returns the soldier to a standing start. Play is used instead of a cross-fade, so nothing of the
// old pose is blended in, and the weight HitReaction gave its layer is cleared with the others.
void PlayerControl::ResetAnimator() {
  if (CharacterGraphics* model = characterGraphics.get(); model && model->IsAnimInitialized()) {
    Animator& body = *model->GetAnimator();
    for (const int layer : {1, 2, HIT_LAYER}) body.SetLayerWeight(layer, 0.f);
    body.Play("Movement_Diagonal", 0, 0.f);
    body.SetFloat("InputX", 0.f);
    body.SetFloat("InputY", 0.f);
  }
  if (this == Local) {
    // Both animators are cleared because the camera rig copies its flag from the holder.
    for (Animator* state : {playerCombat ? playerCombat->weaponHolderAnim.get() : nullptr, _camAnim.get()})
      if (state && state->isInitialized()) state->SetBool("Running", false);
  }
  // AnimateBody picks its state from this flag, so leaving it set would send the body straight
  // back into the sprint.
  running = false;
}

// The reaction is mixed in at half weight, so the movement underneath stays visible.
void PlayerControl::HitReaction() {
  CharacterGraphics* model = characterGraphics.get();
  if (!model || !model->IsAnimInitialized()) return;
  model->GetAnimator()->CrossFade("Reaction", CROSS_FADE);
  model->GetAnimator()->SetLayerWeight(HIT_LAYER, HIT_REACTION_WEIGHT);
}
