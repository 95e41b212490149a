/*
 * Runs the trigger, ammunition and reload of a held gadget. GadgetShoot counts down the fire delay
 * and then splits: the local player's held item spends a round, launches it and sends the shot as
 * a command, while any other copy only plays the effects. Pulling the trigger on an empty gadget
 * starts the reload routine, and `isReloading` holds back both shots and a second reload until it
 * ends. GetAmmoRef has to run before the first reload, because the refill works from the MAG_SIZE
 * it records.
 */
#include "soldier/Gadget.h"

#include <algorithm>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/ArmsShared.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
bool IsReplayedLauncher(GadgetModel model) { return model == GadgetModel::Bazooka || model == GadgetModel::Panzerfaust; }
}  // namespace

PlayerCombat* Gadget::Combat() const { return _player ? _player->GetPlayerCombat() : nullptr; }

// Being on the local player is not enough: the gadget must also be the one in the currently held
// inventory slot.
bool Gadget::IsOwnersItem() const {
  const PlayerCombat* combat = Combat();
  if (!combat || _player.get() != PlayerControl::Local) return false;
  const InventoryItem* held = combat->GetCurrLocalInventory();
  return held && held->gadget.get() == this;
}

void Gadget::GetAmmoRef() {
  // The current count is taken as the full magazine, so this must run before any round is spent.
  MAG_SIZE = ammo;
  if (IsReplayedLauncher(model) && PlayersManager::players.size() > 1) mag = 2;
  CLIP_SIZE = mag;
}

void Gadget::FixGadgetPosition() {
  transform().SetLocalPosition(myPropPos);
  transform().SetLocalEulerAngles(myPropRot);
}

void Gadget::OnEnable() {
  // A gadget without rounds goes straight to its empty pose when it is switched on again.
  if (Animator* anim = _anim.get(); anim && ammo <= 0 && anim->isInitialized())
    anim->Play(EnumName(model) + "_Empty", 0, 0.f);
}

void Gadget::OnDisable() {
  // Stopping the routine keeps ReloadIt from reaching its last line, so the flag is cleared here;
  // left set, it would block shooting and reloading for good.
  isReloading = false;
  StopAllRoutines();
}

void Gadget::GadgetShoot() {
  fireCoolDown = Mathf::MoveTowards(fireCoolDown, 0.f, Time::deltaTime);
  PlayerCombat* combat = Combat();
  // MoveTowards stops exactly on its target, which makes the comparison with zero reliable. A
  // negative `isShooting` blocks every copy; the local player's item fires from zero up, the
  // others need a value above zero.
  if (!combat || combat->isShooting < 0.f || fireCoolDown != 0.f) return;
  if (!IsOwnersItem()) {
    if (combat->isShooting > 0.f) {
      fireCoolDown = 1.f / static_cast<float>(fireRate);
      ShootSFX();
    }
    return;
  }
  if (isReloading) return;
  if (ammo <= 0) {
    GadgetReload();
    return;
  }
  fireCoolDown = 1.f / static_cast<float>(fireRate);
  // Spent before Shoot, which picks the "_Empty" or "_Shoot" state from the count that remains.
  --ammo;
  Shoot();
  ShootSFX();
}

// Relies on GadgetShoot having checked the player and its combat part; both are dereferenced here
// untested.
void Gadget::Shoot() {
  PlayerCombat& combat = *Combat();
  PlayerControl& player = *_player;
  const Transform& pivot = player.camParent ? player.camParent->transform() : player.transform();
  const Vector3 direction = ArmsShared::AimDirection(player, combat, muzzleFlash.get(), static_cast<float>(range));
  const Vector3 spread = ArmsShared::Spread(combat.accuracy, combat.aiming ? 0.002f : 0.02f);
  const float c = ArmsShared::StanceRecoil(player.crouch, combat.aiming);
  // The vertical kick stops adding up once recoil and look pitch together reach -80. The rate is
  // clamped to at least 2, so a launcher with one round a second kicks by 7.5 times `c`, not 15.
  if (combat.recoilSpring.x + player._lookDir.x > -80.f)
    combat.recoilSpring.x += c * 15.f / static_cast<float>(std::clamp(fireRate, 2, 999));
  combat.recoilSpring.y += c * 0.4f * static_cast<float>(Random::RangeInclusive(-2, 1));
  // Raised after the spread was computed, so it counts from the next shot on.
  combat.accuracy += 0.5f / static_cast<float>(fireRate);

  // The same vector, spread included, goes to the local round and into the command, so both
  // describe one shot.
  const Vector3 shot = direction + spread + pivot.up() * 0.002f;
  FireBullet(shot);
  if (Animator* anim = _anim.get(); anim && anim->isInitialized())
    anim->Play(EnumName(model) + (ammo <= 0 ? "_Empty" : "_Shoot"), 0, 0.f);
  player.camShake = forces.z / 10.f;
  combat.weaponKick = ArmsShared::Kick(forces);
  combat.SendCommand(&PlayerCombat::CmdShoot, uint8_t{1}, GameUtility::GetVectorString(shot, 3));
}

void Gadget::FireBullet(Vector3 direction) {
  PlayerControl* player = _player.get();
  if (!player) {
    Log::Warning("No player assigned on the gadget.");
    return;
  }
  const bool local = player == PlayerControl::Local;
  const Vector3 start = ArmsShared::LaunchPoint(*player, muzzleFlash.get(), transform());
  GameUtility::FireBullet(start, direction, DamageType::launcher, damage, bulletSpeed, static_cast<float>(range),
                          static_cast<int>(model), player->name(), local);
}

void Gadget::ShootSFX() {
  PlayerControl& player = *_player;
  if (CharacterGraphics* soldier = player.GetCharacterGraphics(); soldier && soldier->IsAnimInitialized()) {
    Animator* body = soldier->GetAnimator();
    body->Play("Rifle_Kick", 4, 0.f);
    body->SetLayerWeight(4, 1.f);
    if (ParticleSystem* flash = muzzleFlash.get(); flash && !player.isUnderWater) flash->Play();
  }
  if (GameManager* match = GameManager::Instance) {
    if (&player != PlayerControl::Local && Random::Range(0, 2) == 0) match->warIntensity += 1.f;
    // Only the sound is dropped for a distant shot in a busy battle; the body's kick and the
    // muzzle flash have already played.
    if (player.localCamDist > 120.f && match->warIntensity > 15.f) return;
  }
  if (PlayerCombat* combat = Combat()) combat->ScheduleReport(ShotReport(), ArmsShared::TravelDelay(player.localCamDist));
}

ArmsShared::Report Gadget::ShotReport() const {
  ArmsShared::Report shot{.close = gadgetSoundClose, .distant = gadgetSoundDistant, .tail = gadgetSoundTail};
  if (IsOwnersItem()) shot.sub = gadgetSoundSub;
  return shot;
}

void Gadget::GadgetReload() {
  // Refused without spares or with a full magazine. The player is tested here because ReloadIt
  // dereferences it.
  if (mag <= 0 || isReloading || !_player || ammo == MAG_SIZE) return;
  isReloading = true;
  StartRoutine(ReloadIt());
}

Routine Gadget::ReloadIt() {
  const float clip = ArmsShared::PlayReload(*_player, reloadSound, EnumName(model), _anim.get(), false);
  co_await Wait(clip / 2.f);
  // The rounds arrive halfway through: with a reload of 4 s the count changes after 2 s and
  // shooting resumes after 4 s. Switched off before the middle, the gadget gains nothing; after
  // it, the refill stays.
  std::tie(ammo, mag) = Weapon::Refill(ammo, mag, MAG_SIZE);
  co_await Wait(clip / 2.f);
  isReloading = false;
}

void Gadget::Update() {
  PlayerCombat* combat = Combat();
  Animator* anim = _anim.get();
  // Combat() is null without a player, so this test also covers the use of `_player` below.
  if (!combat || !anim || !anim->isInitialized()) return;
  anim->SetBool("Running", _player->running);
  anim->SetBool("Aiming", combat->aiming);
}
