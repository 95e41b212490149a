// What every copy of a bot shows and sounds by itself: the name label, the shots of a burst
// and its gun sound, the body's animation and the chest that follows the aim, footsteps,
// screams, the hit reaction and the death that leaves a corpse.
#include <algorithm>
#include <cmath>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcRules.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "match/CorpseManager.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/AnimationRules.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/DeathRules.h"
#include "soldier/Gadget.h"
#include "soldier/Grenade.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
constexpr float NEAR_CAMERA = 50.f;
constexpr float GROUND_TEST_RANGE = 35.f;
constexpr float FAR_LABEL = 200.f;
constexpr float NEAR_SOUND = 80.f;
// Metres a second, used to delay a gun's sound: a shot 686 m away is heard after 2 s.
constexpr float SOUND_SPEED = 343.f;
constexpr float INTENSE_SKIP_DISTANCE = 120.f;
constexpr float INTENSE_WAR = 15.f;
constexpr float CROSS_FADE = 0.1f;
// Thrown up faster than this, a dead bot flails.
constexpr float FLAILING_SPEED = 3.f;
constexpr int RECOIL_LAYER = 4;
constexpr float DUMMY_LIFETIME = 2.5f;
// Far longer than the dummy's 2.5 s lifetime, so the object is removed before its own timer can
// run out.
constexpr float DUMMY_FUSE = 999.f;
constexpr float CROUCHED_CHEST = 67.f;
constexpr float DEATH_WAIT = 5.f;
constexpr float WEAPON_DROP_DISTANCE = 100.f;

// Null for an empty list, which callers must test before they play it.
std::shared_ptr<AudioClip> AnyOf(const GameLibrary::Clips& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

bool IsLauncher(const Gadget* gadget) {
  return gadget && (gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust);
}

// Null until the model has finished setting up its animation, so callers skip the effect instead
// of touching an animator that is not ready.
Animator* ReadyAnimator(const CharacterGraphics* model) {
  return model && model->IsAnimInitialized() ? model->GetAnimator() : nullptr;
}
}  // namespace

Object* NpcControl::HeldObject() const {
  const InventoryItem* item = inventoryProp.get();
  if (!item) return nullptr;
  if (Weapon* weapon = item->weapon.get()) return &weapon->gameObject();
  if (Gadget* gadget = item->gadget.get()) return &gadget->gameObject();
  return nullptr;
}

// The camera distance comes first because the label, ground test and scream below use it; without
// a camera the last distance stays.
void NpcControl::SlowUpdate() {
  const GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  if (camera) localCamDist = Vector3::Distance(transform().position(), camera->transform().position());
  if (CharacterGraphics* model = characterGraphics.get()) model->SlowUpdate();
  const bool local = PlayerControl::Local != nullptr;
  // Keeps the label up near the camera. It also replaces the 5 s a shot gives, and 1 is below the
  // 2 that FearScream asks for.
  if (local && localCamDist < NEAR_CAMERA) exposeTimer = 1.f;
  if (local && localCamDist < GROUND_TEST_RANGE && !IsInVehicle()) {
    // Each call takes off half a second, so a draw of 5 brings the next ground test on the
    // eleventh call. The random gap keeps many bots from casting rays in step.
    groundRaycastCooldown -= 0.5f;
    if (groundRaycastCooldown < 0.f) {
      groundRaycastCooldown = static_cast<float>(Random::RangeInclusive(5, 14));
      grounded = IsGrounded();
    }
  }
  // Placed after the lines that raise the timer and before the label is drawn, so a dead bot's
  // label goes whatever set it.
  if (health <= 0) exposeTimer = -1.f;
  ShowLabel(exposeTimer >= 0.f);
  if (imServer) BailOut();
  FearScream();
}

// Hiding turns off the label's parent object as well as its opacity; showing sets colour, turn and
// size first and activates the parent last.
void NpcControl::ShowLabel(bool shown) {
  CanvasGroup* label = playerLabel.get();
  if (!label) return;
  Transform* parent = label->transform().parent();
  if (!shown) {
    label->alpha = 0.f;
    if (parent) parent->gameObject().SetActive(false);
    return;
  }
  const PlayerControl* local = PlayerControl::Local;
  const PlayerHUD* hud = local ? local->GetPlayerHud() : nullptr;
  label->alpha = (hud ? hud->GetHudOpacity() : 1.f) * 0.8f;
  if (const GameManager* match = GameManager::Instance) {
    if (const Camera* camera = match->activeCamera.get(); camera && parent)
      parent->SetRotation(Quaternion::Euler(0.f, camera->transform().eulerAngles().y, 0.f));
    if (Image* image = labelImg.get()) image->color = team == "Blue" ? match->blueColor : match->redColor;
  }
  if (!parent) return;
  // Five times larger from 200 m on, so a distant label does not shrink to nothing.
  const Vector3 scale = Vector3::one * (localCamDist < FAR_LABEL ? 0.01f : 0.05f);
  if (parent->localScale() != scale) parent->SetLocalScale(scale);
  parent->gameObject().SetActive(true);
}

void NpcControl::FearScream() {
  AudioSource* voice = vocal.get();
  const GameLibrary* library = GameLibrary::Instance;
  if (exposeTimer < 2.f || !library || health <= 0 || !voice || voice->isPlaying()) return;
  // Draws 0, 1 and 2 of six reject, so half the attempts pass. The listener must be beyond 35 m
  // yet inside the voice's range.
  if (Random::RangeInclusive(0, 5) < 3 || localCamDist <= 35.f || localCamDist >= voice->maxDistance) return;
  // Compares squares: the bot must move faster than 2 m/s.
  if (myRigidVel.sqrMagnitude() <= 4.f) return;
  if (auto clip = AnyOf(library->fearScream)) voice->PlayOneShot(clip, 1.f);
}

// The ray starts half a metre above the feet and is 1 m long, so it finds ground down to half a
// metre below them. A miss leaves groundType as it was.
bool NpcControl::IsGrounded() {
  RaycastHit hit;
  if (!Physics::Raycast(transform().position() + Vector3::up * 0.5f, Vector3::down, hit, 1.f, raycastMask))
    return false;
  const Object* hitObject = hit.collider ? &hit.collider->gameObject() : nullptr;
  groundType = hitObject && (hitObject->tag == "Concrete" || hitObject->tag == "Metal") ? "concrete" : "dirt";
  return true;
}

void NpcControl::FootStep() {
  if (!myRigid || !grounded) return;
  footstepRate -= Time::deltaTime;
  if (footstepRate > 0.f) return;
  const float s = myRigidVel.magnitude();
  // Faster movement shortens the gap: 4 m/s gives 0.5 s, while 6 m/s would give 0.25 s and is held
  // at 0.3 s. It is set before the speed test, so a standing bot checks again after about a
  // second.
  footstepRate = std::clamp(1.f - s * 0.125f, 0.3f, 2.f);
  AudioSource* steps = footstep.get();
  const GameLibrary* library = GameLibrary::Instance;
  if (s <= 0.1f || !steps || !library) return;
  steps->pitch = Random::Range(0.95f, 1.05f) * Time::timeScale;
  const bool concrete = groundType == "concrete";
  if (auto clip = AnyOf(concrete ? library->footstepConcrete : library->footstepStone))
    steps->PlayOneShot(clip, concrete ? 0.6f : 0.2f);
  if (auto clip = AnyOf(library->weaponRattle)) steps->PlayOneShot(clip, 0.2f);
}

// One RpcShoot opens a window of 0.5 to 2 s, and this fills it with repeated shot effects at the
// weapon's own rate. Outside the window GunSoundEnd is called each frame, which does nothing once
// the loop has been ended.
void NpcControl::ShotEffects() {
  isShooting -= Time::deltaTime;
  fireCooldown -= Time::deltaTime;
  if (IsInVehicle() || isShooting <= 0.f || health < 1) {
    GunSoundEnd();
    return;
  }
  if (fireCooldown >= 0.f) return;
  fireCooldown = NpcRules::ShotInterval(GetWeaponFireRate());
  ShootSFX();
}

void NpcControl::ShootSFX() {
  const InventoryItem* item = inventoryProp.get();
  if (!item) return;
  const Weapon* weapon = item->weapon.get();
  const Gadget* gadget = item->gadget.get();
  if (Animator* body = ReadyAnimator(characterGraphics.get())) {
    const bool pistol = weapon && weapon->weaponClass == Weapon::WeaponClass::sideArm;
    body->Play(pistol ? "Pistol_Kick" : "Rifle_Kick", RECOIL_LAYER, 0.f);
    body->SetLayerWeight(RECOIL_LAYER, 1.f);
  }
  ParticleSystem* flash = weapon ? weapon->muzzleFlash.get() : gadget ? gadget->muzzleFlash.get() : nullptr;
  // Half the shots flash, and none whose flash sits at or below height 0.
  if (flash && flash->transform().position().y > 0.f && Random::RangeInclusive(0, 1) == 1) flash->Play();
  if (weapon && weapon->model == WeaponModel::STG44)
    if (Object* hatch = weapon->shellHatchObject.get()) hatch->transform().SetLocalEulerAngles({115.f, -90.f, 90.f});
  if (GameManager* match = GameManager::Instance) {
    // About every second shot adds 1 to the shared intensity. Above 15, shots more than 120 m away
    // lose their sound, while the recoil and flash above have already played.
    if (Random::RangeInclusive(0, 1) == 1) match->warIntensity += 1.f;
    if (localCamDist > INTENSE_SKIP_DISTANCE && match->warIntensity > INTENSE_WAR) return;
  }
  Invoke("GunSoundBegan", [this] { GunSoundBegan(); }, std::clamp(localCamDist / SOUND_SPEED, 0.f, 10.f));
}

// Handles two kinds of weapon. Without a loop, each shot plays its own sound, and nearby a tail
// clip as well. With a loop, the first shot starts it and later ones find startedGunSound set and
// return, until GunSoundEnd clears it.
void NpcControl::GunSoundBegan() {
  const InventoryItem* item = inventoryProp.get();
  AudioSource* source = gunSound.get();
  if (!item || !source) return;
  const Weapon* weapon = item->weapon.get();
  const Gadget* gadget = item->gadget.get();
  const bool hasLoop = weapon && weapon->hasSoundLoop;
  const float offset = weapon ? weapon->pitchOffset : 0.f;
  const bool near = localCamDist <= NEAR_SOUND;
  source->spatialBlend = near ? 1.f : 0.25f;
  const float pitch = (offset + Random::Range(1.f, 1.05f)) * Time::timeScale;
  if (!hasLoop) {
    source->loop = false;
    source->volume = 0.3f;
    source->pitch = pitch;
    if (near) {
      source->clip = weapon ? weapon->weaponSoundTail : gadget ? gadget->gadgetSoundTail : nullptr;
      source->Play();
    }
    std::shared_ptr<AudioClip> shot = weapon   ? (near ? weapon->weaponSoundClose : weapon->weaponSoundDistant)
                                      : gadget ? (near ? gadget->gadgetSoundClose : gadget->gadgetSoundDistant)
                                               : nullptr;
    if (shot) source->PlayOneShot(shot, source->volume + 0.5f);
    return;
  }
  if (startedGunSound) return;
  startedGunSound = true;
  source->loop = true;
  source->volume = 0.3f;
  source->pitch = pitch;
  // The weapon needs no null test here, because hasLoop is true only when there is one.
  source->clip = near ? weapon->weaponSoundClose : weapon->weaponSoundDistant;
  source->Play();
}

// Ends a looping weapon's sound by putting a closing clip in place of the loop and playing it
// once. The flag is cleared first, so the next frame does not start that clip again.
void NpcControl::GunSoundEnd() {
  const InventoryItem* item = inventoryProp.get();
  const Weapon* weapon = item ? item->weapon.get() : nullptr;
  AudioSource* source = gunSound.get();
  if (!weapon || !weapon->hasSoundLoop || !startedGunSound || !source) return;
  startedGunSound = false;
  source->loop = false;
  source->clip = localCamDist <= NEAR_SOUND ? weapon->weaponSoundTail : weapon->weaponSoundSub;
  source->Play();
}

void NpcControl::Falling() {
  // The body's speed as it is now, not as it was before the last physics step, which may have
  // ended the flight against whatever it struck.
  const float vertical = myRigid ? myRigid->velocity().y : myRigidVel.y;
  // The speed is signed, so only upward motion counts: a body thrown up at 4 m/s flails, one
  // dropping at 10 m/s does not.
  if (CharacterGraphics* model = characterGraphics.get(); model && health < 1 && vertical > FLAILING_SPEED)
    model->FlailDeadBody();
}

// The caller must make sure that the model and its animator exist, since both are used unchecked.
void NpcControl::Locomotion() {
  Animator& body = *characterGraphics->GetAnimator();
  const Vector3 local = transform().InverseTransformDirection(myRigidVel);
  const Transform* pivot = weaponCam.get();
  AnimationRules::BodyParameters parameters = AnimationRules::Body(
      local, 4.f, crouch, pivot ? pivot->eulerAngles().x : 0.f, pivot ? pivot->localEulerAngles().x : 0.f);
  // Full animation speed is reached at 6 m/s, and the floor of 0.5 applies from 3 m/s down, so a
  // standing bot's animation still plays.
  parameters.speed = std::clamp(myRigidVel.magnitude() / 6.f, 0.5f, 1.f);
  body.SetFloat("InputX", parameters.inputX);
  body.SetFloat("InputY", parameters.inputY);
  body.SetFloat("Speed", parameters.speed);
  body.SetFloat("AimUp", parameters.aimUp);

  const InventoryItem* item = inventoryProp.get();
  Weapon* weapon = item ? item->weapon.get() : nullptr;
  Gadget* gadget = item && !weapon ? item->gadget.get() : nullptr;
  const bool hasItem = weapon || gadget;
  const bool pistolStyle = (weapon && weapon->weaponClass == Weapon::WeaponClass::sideArm) || IsLauncher(gadget);
  const std::string_view wanted = AnimationRules::BodyState(running, crouch, hasItem, pistolStyle);
  // Fades only when the wanted state is neither playing nor being blended to or from; without the
  // transition test the fade would restart each frame and never finish.
  if (!body.GetCurrentAnimatorStateInfo(0).IsName(wanted) && !body.IsInTransition(0)) body.CrossFade(wanted, CROSS_FADE, 0);
  const AnimatorStateInfo upper = body.GetCurrentAnimatorStateInfo(1);
  // A transition on the upper layer counts as reloading too, so the weights do not jump while it
  // blends in or out.
  const bool reloading = upper.IsName("Reloading_Pistol") || upper.IsName("Reloading_Rifle") ||
                         upper.IsName("Reloading_Prone") || body.IsInTransition(1);
  const auto [rifle, pistol] = AnimationRules::UpperBodyWeights(hasItem, reloading, running, crouch, pistolStyle);
  body.SetLayerWeight(1, rifle);
  body.SetLayerWeight(2, pistol);
  if (weapon) {
    weapon->transform().SetLocalPosition(running ? weapon->myRunPos : weapon->myPropPos);
    weapon->transform().SetLocalEulerAngles(running ? weapon->myRunRot : weapon->myPropRot);
    for (int leg = 0; leg < static_cast<int>(weapon->bipod.size()); ++leg)
      if (const auto angles = AnimationRules::BipodLeg(weapon->model, leg, crouch == 2))
        if (Object* pivotOfLeg = weapon->bipod[leg].get()) pivotOfLeg->transform().SetLocalEulerAngles(*angles);
  } else if (gadget) {
    gadget->transform().SetLocalPosition(running ? gadget->myRunPos : gadget->myPropPos);
    gadget->transform().SetLocalEulerAngles(running ? gadget->myRunRot : gadget->myPropRot);
  }
}

void NpcControl::LateUpdate() {
  CharacterGraphics* model = characterGraphics.get();
  // A running or prone bot keeps its animated chest, and so do the dead, the seated and models on
  // a reduced level of detail.
  if (health <= 0 || IsInVehicle() || !model || model->IsOnLOD() || running || crouch == 2) return;
  Transform* chest = model->GetBoneChest();
  const Transform* pivot = weaponCam.get();
  if (!chest || !pivot) return;
  const Vector3 aim = pivot->eulerAngles();
  // Angles come as 0 to 360, so looking up 10 degrees reads 350 and must become -10 before it is
  // divided. Standing, the chest then takes -6.7; crouched, (-10 + 67) / 1.5 = 38.
  const float pitch = aim.x > 90.f ? aim.x - 360.f : aim.x;
  chest->SetRotation(Quaternion::Euler((crouch == 1 ? pitch + CROUCHED_CHEST : pitch) / 1.5f, aim.y, aim.z));
}

// Matters once the bot is dead: the first landing LandDeadBody accepts cuts off a scream still
// playing. Bullets are left out, so a shot at a falling body does not count as the ground.
void NpcControl::OnCollisionEnter(const Collision& collision) {
  if (health > 0 || (collision.collider && collision.collider->CompareTag("Bullet"))) return;
  CharacterGraphics* model = characterGraphics.get();
  if (!model || !model->LandDeadBody()) return;
  if (AudioSource* voice = vocal.get(); voice && voice->isPlaying()) voice->Stop();
}

void NpcControl::HitReaction() {
  Animator* body = ReadyAnimator(characterGraphics.get());
  if (!body) return;
  body->CrossFade("Reaction", CROSS_FADE);
  body->SetLayerWeight(RECOIL_LAYER, 0.5f);
}

void NpcControl::RpcCallAnimation(const std::string& _animName) {
  // The host has already started this animation in ThrowGrenade, and a second fade would restart
  // it.
  if (imServer) return;
  if (Animator* body = ReadyAnimator(characterGraphics.get())) body->CrossFade(_animName, CROSS_FADE);
}

void NpcControl::RpcShoot(const std::string& _data) {
  if (!dontExpose) exposeTimer = 5.f;
  // Set before the text is read, so an unreadable shot still shows its burst but fires no bullet.
  // Each copy draws its own length, so bursts can differ between peers.
  isShooting = Random::Range(0.5f, 2.f);
  const std::optional<Vector3> direction = NpcRules::ReadShot(_data);
  if (!direction) {
    Log::Warning("[NpcControl] " + gameObject().name + " refused a shot it cannot read");
    return;
  }
  FireShot(*direction);
}

void NpcControl::FireShot(Vector3 direction) {
  const InventoryItem* item = inventoryProp.get();
  if (!item || !GameLibrary::Instance) return;
  const Weapon* weapon = item->weapon.get();
  const Gadget* gadget = item->gadget.get();
  // Other gadgets have nothing to fire. This also guarantees a gadget below whenever weapon is
  // null.
  if (!weapon && !IsLauncher(gadget)) return;
  Vector3 origin;
  const CharacterGraphics* model = characterGraphics.get();
  // At a reduced level of detail the start is worked out from the body and stance instead of the
  // held item. Either way it lies 2.5 m ahead, which keeps the bullet clear of the shooter.
  if (model && model->IsOnLOD()) {
    const float height = crouch == 2 ? 0.4f : crouch == 1 ? 1.1f : 1.5f;
    origin = transform().position() + transform().forward() * 2.5f + Vector3::up * height;
  } else {
    const Vector3 forward = weaponCam ? weaponCam->forward() : transform().forward();
    origin = (weapon ? weapon->transform().position() : gadget->transform().position()) + forward * 2.5f;
  }
  if (weapon)
    GameUtility::FireBullet(origin, direction, DamageType::bullet, 10, weapon->bulletSpeed / 2,
                            static_cast<float>(weapon->range), static_cast<int>(weapon->model), gameObject().name, false);
  else
    GameUtility::FireBullet(origin, direction, DamageType::launcher, gadget->damage, gadget->bulletSpeed / 2,
                            static_cast<float>(gadget->range), static_cast<int>(gadget->model), gameObject().name, false);
}

void NpcControl::RpcGrenade(const std::string& _data) {
  // The host threw the real grenade itself, so a dummy there would be a second one.
  if (imServer) return;
  ShowDummyGrenade(_data);
}

void NpcControl::ShowDummyGrenade(const std::string& _data) {
  const std::optional<NpcRules::GrenadeThrow> throwing = NpcRules::ReadGrenade(_data);
  if (!throwing) {
    Log::Warning("[NpcControl] " + gameObject().name + " refused a grenade it cannot read");
    return;
  }
  const std::string grenadeName = GrenadeTemplate();
  Object* object = grenadeName.empty() ? nullptr : Object::Instantiate(grenadeName, GrenadeStart(), Quaternion::identity);
  if (!object) return;
  // Scheduled before the component test, so an object without a Grenade is removed as well.
  Object::Destroy(object, DUMMY_LIFETIME);
  Grenade* grenade = object->GetComponent<Grenade>();
  if (!grenade) return;
  grenade->theBotOwner = this;
  grenade->timer = DUMMY_FUSE;
  if (Rigidbody* body = grenade->_rigid.get()) {
    body->maxAngularVelocity = 15.f;
    // Overrides the start used at creation, which came from this copy's own aim, with the position
    // the host sent.
    body->SetPosition(throwing->position);
    body->SetRotation(Quaternion::Euler(throwing->eulerAngles));
    body->SetVelocity(throwing->velocity);
    body->AddTorque(throwing->torque, ForceMode::Impulse);
  }
}

// Runs on each copy over a little more than 5 s: hide label and weapon, fall, scream, leave a
// corpse. The host alone removes the bot at the end, a frame after the corpse is placed.
Routine NpcControl::Death() {
  co_await Wait(0.01f);
  CharacterGraphics* model = characterGraphics.get();
  if (model) model->SetLOD(0);
  if (CanvasGroup* label = playerLabel.get())
    if (Transform* parent = label->transform().parent()) parent->gameObject().SetActive(false);
  if (Object* held = HeldObject()) held->SetActive(false);
  if (const Weapon* weapon = inventoryProp ? inventoryProp->weapon.get() : nullptr)
    if (GameManager* match = GameManager::Instance; match && localCamDist < WEAPON_DROP_DISTANCE)
      match->AddDroppedWeapon(*weapon, myRigidVel + transform().forward());
  GunSoundEnd();
  if (model) model->DropHelmet();
  DeathAnimation();
  // The shortest wait outlasts the 0.1 s cross-fade, so DeathScream can read the state the fall
  // has settled into.
  co_await Wait(Random::Range(0.15f, 0.35f));
  DeathScream();
  co_await Wait(DEATH_WAIT);
  // A body still moving up or down leaves no corpse, as it would hang in the air.
  if (std::fabs(myRigidVel.y) < 0.1f)
    if (CorpseManager* corpses = CorpseManager::Instance) {
      // Lays the corpse face down or face up at random, with any heading and a slight roll.
      const float pitch = Random::RangeInclusive(0, 1) == 1 ? 90.f : -90.f;
      const auto yaw = static_cast<float>(Random::Range(-180, 180));
      corpses->AddCorpse(transform().position(), Quaternion::Euler(pitch, yaw, Random::Range(-10.f, 10.f)));
    }
  co_await NextFrame();
  if (imServer) Object::Destroy(&gameObject());
}

void NpcControl::DeathAnimation() {
  Animator* body = ReadyAnimator(characterGraphics.get());
  if (!body) return;
  // With the upper-body and recoil layers at zero weight, the fall on layer 0 moves the whole
  // body.
  for (const int layer : {1, 2, RECOIL_LAYER}) body->SetLayerWeight(layer, 0.f);
  // Both the shooter's direction and the velocity are turned into the bot's own space, so the
  // choice of fall depends on the side that was hit, not on the compass.
  const Vector3 toShooter = transform().InverseTransformDirection(NpcRules::Normalized(gotHitFrom - transform().position()));
  const DeathRules::Animation fall =
      DeathRules::DeathAnimation(crouch == 2, transform().InverseTransformDirection(myRigidVel), toShooter);
  body->SetBool(CharacterGraphics::KILLED_FROM_RIGHT, fall.killedFromRight);
  if (fall.crossFade)
    body->CrossFade(fall.state, CROSS_FADE, 0);
  else
    body->Play(fall.state, 0);
}

void NpcControl::DeathScream() {
  AudioSource* voice = vocal.get();
  const GameLibrary* library = GameLibrary::Instance;
  // Two of six draws stay silent, so a bot within hearing screams about two times in three.
  if (!voice || !library || localCamDist >= voice->maxDistance || Random::RangeInclusive(0, 5) < 2) return;
  std::shared_ptr<AudioClip> clip;
  float volume = 0.5f;
  const Animator* body = ReadyAnimator(characterGraphics.get());
  // A falling bot has one chance in four of a special sound, chosen by speed: at 5 m/s the first
  // at volume 0.8, at 9 m/s the second at 0.6. The size test covers both indexes.
  if (body && body->GetCurrentAnimatorStateInfo(0).IsName("Falling") && Random::RangeInclusive(0, 3) == 2 &&
      library->otherSounds.size() > 1) {
    const bool slow = std::fabs(myRigidVel.y) < 7.f;
    clip = library->otherSounds[slow ? 0 : 1];
    volume = slow ? 0.8f : 0.6f;
  } else {
    clip = AnyOf(library->deathScream);
  }
  if (!clip) return;
  voice->pitch = Random::Range(0.95f, 1.05f) * Time::timeScale;
  voice->clip = clip;
  voice->volume = volume;
  voice->Play();
}
