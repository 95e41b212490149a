/*
 * Runs a firearm through cooldown, shot, recoil, casings, reload, bolt and sound. WeaponShoot
 * drives it and splits between the local player's held weapon, which spends rounds and launches
 * bullets, and other copies, which only call ShootSFX at the fire rate. Reload and bolt work are
 * routines that hold isReloading and isBoltAction while they run, and a new shot waits for both.
 * Looped reports play on the gunSoundClose source of PlayerCombat, with startedGunSound recording
 * that this weapon began one. Update handles heat, the scope picture and the animator flags
 * separately from firing.
 */
#include "soldier/Weapon.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "frontend/ClassAndLoadouts.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/ArmsShared.h"
#include "soldier/BulletShell.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"

namespace {
// The order follows WeaponSightTypes, 0 to 3. GetAttachments compares these texts with the
// loadout's value, so the spelling has to stay as it is.
constexpr std::array<std::string_view, 4> SIGHT_TYPES = {"patridge", "pitchfork", "triangle", "scope"};
constexpr int KICK_LAYER = 4;
constexpr int BAR_SEMI_DAMAGE = 33;

bool ThinnedEveryThird(WeaponModel model) {
  switch (model) {
    case WeaponModel::MP40:
    case WeaponModel::STG44:
    case WeaponModel::Sten:
    case WeaponModel::ThompsonM1A1:
    case WeaponModel::M3GreaseGun:
    case WeaponModel::BAR1918A2:
    case WeaponModel::VG15: return true;
    default: return false;
  }
}
}  // namespace

std::string EnumName(Weapon::WeaponSightTypes type) {
  return EnumText<Weapon::WeaponSightTypes, SIGHT_TYPES.size()>{SIGHT_TYPES}.Name(type);
}

// Expects the count after the shot was deducted. An MP40 emptied from 30 rounds thins at 27, 24
// and so on down to 0, which is 10 of its 30 shots.
bool Weapon::ThinsShot(WeaponModel model, int roundsLeft) {
  if (model == WeaponModel::MG42) return roundsLeft % 10 == 0;
  return ThinnedEveryThird(model) && roundsLeft % 3 == 0;
}

// Rounds still in the magazine are kept. With 3 loaded, 40 spare and a size of 8 the result is 8
// and 35; with 2 loaded and 3 spare it is 5 and 0.
std::pair<int, int> Weapon::Refill(int ammo, int mag, int magSize) {
  const int total = ammo + mag;
  if (total < magSize) return {total, 0};
  return {magSize, total - magSize};
}

int Weapon::TopDamage(WeaponModel model, int templateDamage) {
  return model == WeaponModel::BAR1918A2 ? std::max(templateDamage, BAR_SEMI_DAMAGE) : templateDamage;
}

PlayerCombat* Weapon::Combat() const { return _player ? _player->GetPlayerCombat() : nullptr; }

bool Weapon::IsOwnersItem() const {
  const PlayerCombat* combat = Combat();
  if (!combat || _player.get() != PlayerControl::Local) return false;
  const InventoryItem* held = combat->GetCurrLocalInventory();
  // A prop fails this test, and so does a weapon of the local player that is not the one in hand.
  return held && held->weapon.get() == this;
}

// Call it while ammo and mag still hold their starting values; after some shots a part-used
// magazine would be taken for the full size.
void Weapon::GetAmmoRef() {
  MAG_SIZE = ammo;
  CLIP_SIZE = mag;
}

void Weapon::GetAttachments() {
  if (weaponClass != WeaponClass::primary || !_player) return;
  const std::string role = EnumName(_player->myClass);
  const bool allowed = StringUtil::Contains(allowedClass, role);
  if (allowed)
    if (const std::optional<std::string> value = ClassAndLoadouts::ClassGet(role, "magnification"))
      if (const std::optional<float> parsed = NumberText::ParseFloat(*value)) magnification = *parsed;
  if (weaponSights.empty()) return;
  // The dash equals no sight name, so a class that may not take the weapon ends up with the first
  // sight below.
  const std::string chosen = allowed ? ClassAndLoadouts::ClassGet(role, "sight").value_or("") : "-";
  bool shown = false;
  for (const WeaponSight& sight : weaponSights)
    if (Object* object = sight.sightObj.get()) {
      const bool show = EnumName(sight.type) == chosen;
      object->SetActive(show);
      shown = shown || show;
    }
  if (!shown)
    if (Object* first = weaponSights.front().sightObj.get()) first->SetActive(true);
}

void Weapon::SwitchFireMode() {
  if (model != WeaponModel::BAR1918A2) return;
  // Any mode other than FullAuto switches to FullAuto. The change of fireRate moves the gap
  // between shots from 1/9 s to 1/6 s or back.
  const bool toSemi = fireMode == WeaponFireMode::FullAuto;
  fireMode = toSemi ? WeaponFireMode::SemiAuto : WeaponFireMode::FullAuto;
  fireRate = toSemi ? 6 : 9;
  damage = toSemi ? BAR_SEMI_DAMAGE : 24;
  const size_t sound = toSemi ? 1 : 0;
  if (sound < extraSounds.size()) weaponSoundClose = extraSounds[sound];
  forces = toSemi ? Vector3(2.f, 0.5f, 10.f) : Vector3(1.f, 0.5f, 8.f);
}

void Weapon::FixWeaponPosition() {
  transform().SetLocalPosition(myPropPos);
  transform().SetLocalEulerAngles(myPropRot);
}

// If the animator is not initialized yet, CheckEmpty does nothing.
void Weapon::OnEnable() { CheckEmpty(); }

void Weapon::OnDisable() {
  // StopAllRoutines ends a reload or bolt routine before it can clear its own flag, and a flag
  // left set would block later shots and reloads. needBoltAction is kept, so a bolt interrupted
  // halfway still has to be worked.
  isReloading = isBoltAction = startedGunSound = false;
  StopAllRoutines();
  // A loop running stops; the reports of the shots it fired are on their way still.
  if (PlayerCombat* combat = Combat())
    if (AudioSource* report = combat->gunSoundClose.get()) report->Stop();
}

void Weapon::CheckEmpty() {
  Animator* anim = _anim.get();
  if (anim && ammo <= 0 && anim->isInitialized()) anim->Play(EnumName(model) + "_Empty", 0, 0.f);
}

void Weapon::WeaponShoot() {
  fireCoolDown = Mathf::MoveTowards(fireCoolDown, 0.f, Time::deltaTime);
  PlayerCombat* combat = Combat();
  if (!combat) return;
  // Only a negative timer counts as released. At exactly 0 the owner's weapon can still fire,
  // while another copy needs a value above 0 to sound.
  if (combat->isShooting < 0.f) {
    GunSoundEnd();
    return;
  }
  const bool owner = IsOwnersItem();
  // An unworked bolt takes the trigger instead of a shot. At a fireRate of 1 the cooldown starts
  // at 1 s, so the bolt can begin once less than 0.75 s remains. This has to come before the
  // cooldown test, which would return first.
  if (owner && boltAction && needBoltAction && fireCoolDown < 0.75f / static_cast<float>(fireRate)) {
    if (!isBoltAction && !isReloading) {
      StartRoutine(InvokeBoltAction());
      StartRoutine(DropShell(bulletShellDelay));
    }
    return;
  }
  // The exact comparison works because MoveTowards stops on its target and does not pass it.
  if (fireCoolDown != 0.f) return;
  if (!owner) {
    if (combat->isShooting > 0.f) {
      fireCoolDown = 1.f / static_cast<float>(fireRate);
      ShootSFX();
    }
    return;
  }
  if (isReloading || isBoltAction) return;
  if (ammo <= 0) {
    WeaponReload();
    return;
  }
  fireCoolDown = 1.f / static_cast<float>(fireRate);
  // Tested before the deduction, so 1 means this shot empties the magazine. The routine sets
  // droppedShellCase, which keeps ReloadIt from dropping a second case.
  if (shellCase.valid() && ammo == 1) StartRoutine(DropShellCase(shellCase, 0.1f));
  // Deducted before Shoot, because the animation choice, the thinning rule and the sound's
  // fullness all work with the rounds left.
  --ammo;
  Shoot();
  ShootSFX();
  needBoltAction = true;
  // When aiming with manualBoltAction the bolt is left open, and the branch near the top works it
  // while the trigger timer runs.
  if (boltAction && !(combat->aiming && combat->manualBoltAction)) {
    StartRoutine(InvokeBoltAction());
    StartRoutine(DropShell(bulletShellDelay));
  }
}

// Needs both a player and a PlayerCombat; WeaponShoot has made sure of them through IsOwnersItem.
void Weapon::Shoot() {
  PlayerCombat& combat = *Combat();
  PlayerControl& player = *_player;
  const Transform& pivot = player.camParent ? player.camParent->transform() : player.transform();
  const Vector3 direction = ArmsShared::AimDirection(player, combat, muzzleFlash.get(), static_cast<float>(range));
  // Aiming cuts the spread factor to a tenth, except on the MG42, which keeps the wide one.
  const float k = combat.aiming && model != WeaponModel::MG42 ? 0.002f : 0.02f;
  const Vector3 spread = ArmsShared::Spread(combat.accuracy, k);
  const float c = ArmsShared::StanceRecoil(player.crouch, combat.aiming);
  // A higher fire rate divides the recoil of each round further, and a rate of 1 counts as 2.
  // Outside stance 2 the MG42 divides by only 0.7 of its rate, so each round kicks about 1.4 times
  // as hard.
  const float q = model == WeaponModel::MG42 && player.crouch != 2
                      ? static_cast<float>(fireRate) * 0.7f
                      : static_cast<float>(std::clamp(fireRate, 2, 999));
  if (combat.recoilSpring.x + player._lookDir.x > -80.f) combat.recoilSpring.x += c * 15.f / q * forces.y;
  // Whole steps from -2 to 1 average -0.5, so the sideways recoil leans to one side over a burst.
  combat.recoilSpring.y += c * 0.4f * static_cast<float>(Random::RangeInclusive(-2, 1));
  // Adds up to 0.5 per second of steady fire at any rate: 9 shots of 0.5 / 9 each. The present
  // shot's spread was taken before this increase.
  combat.accuracy += 0.5f / static_cast<float>(fireRate);

  const Vector3 shot = direction + spread + pivot.up() * 0.001f;
  FireBullet(shot);
  ShootAnim();
  const GameManager* match = GameManager::Instance;
  // Tested after the bullet and animation, so a thinned shot still happens here and only its
  // command is left out.
  if (match && match->OPTIMIZE_NETWORK && ThinsShot(model, ammo)) return;
  combat.SendCommand(&PlayerCombat::CmdShoot, uint8_t{0}, GameUtility::GetVectorString(shot, 3));
}

void Weapon::FireBullet(Vector3 direction) {
  PlayerControl* player = _player.get();
  if (!player) {
    Log::Warning("No player assigned on the weapon.");
    return;
  }
  const bool local = player == PlayerControl::Local;
  const Vector3 start = ArmsShared::LaunchPoint(*player, muzzleFlash.get(), transform());
  GameUtility::FireBullet(start, direction, DamageType::bullet, damage, bulletSpeed, static_cast<float>(range),
                          static_cast<int>(model), player->name(), local);
}

void Weapon::ShootAnim() {
  PlayerCombat& combat = *Combat();
  // The count is already reduced, so the last round plays the empty state. Bolt-action weapons
  // skip this and the casing below, since both come with the bolt.
  if (Animator* anim = _anim.get(); anim && !boltAction && anim->isInitialized())
    anim->Play(EnumName(model) + (ammo <= 0 ? "_Empty" : "_Shoot"), 0, 0.f);
  _player->camShake = forces.z / 10.f;
  if (!boltAction) StartRoutine(DropShell(0.f));
  combat.weaponKick = ArmsShared::Kick(forces);
}

void Weapon::ShootSFX() {
  PlayerControl& player = *_player;
  if (CharacterGraphics* soldier = player.GetCharacterGraphics(); soldier && soldier->IsAnimInitialized()) {
    Animator* body = soldier->GetAnimator();
    body->Play(weaponClass == WeaponClass::primary ? "Rifle_Kick" : "Pistol_Kick", KICK_LAYER, 0.f);
    body->SetLayerWeight(KICK_LAYER, 1.f);
    // Bolt-action weapons flash on each shot above water, the others only on a random share of
    // them.
    if (ParticleSystem* flash = muzzleFlash.get(); flash && !player.isUnderWater && (boltAction || Random::Range(0, 2) == 0))
      flash->Play();
    if (Object* hatch = shellHatchObject.get()) {
      if (model == WeaponModel::STG44) hatch->transform().SetLocalEulerAngles({115.f, -90.f, 90.f});
      if (model == WeaponModel::M3GreaseGun) hatch->transform().SetLocalEulerAngles({60.f, 90.f, 270.f});
    }
  }
  if (GameManager* match = GameManager::Instance) {
    if (&player != PlayerControl::Local && Random::Range(0, 2) == 0) match->warIntensity += 1.f;
    // Both conditions are needed: a shot beyond 120 goes silent only while the intensity is above
    // 15. The body's kick and the flash have already been played.
    if (player.localCamDist > 120.f && match->warIntensity > 15.f) return;
  }
  if (PlayerCombat* combat = Combat()) combat->ScheduleReport(ShotReport(), ArmsShared::TravelDelay(player.localCamDist));
}

ArmsShared::Report Weapon::ShotReport() {
  ArmsShared::Report shot{
      .close = weaponSoundClose, .distant = weaponSoundDistant, .tail = weaponSoundTail, .pitchOffset = pitchOffset};
  // A looping weapon passes itself along and gets no mechanism sound.
  if (hasSoundLoop) {
    shot.looping = this;
  } else if (IsOwnersItem()) {
    // The mechanism sounds fuller with more rounds in the magazine.
    const float fullness = Mathf::Clamp01(static_cast<float>(std::clamp(ammo, 1, 9999)) /
                                          static_cast<float>(std::max(MAG_SIZE, 1)));
    shot.sub = weaponSoundSub;
    // With 15 of 30 rounds left the volume is 0.75. The lower bounds of 1 keep the division valid
    // when MAG_SIZE is still 0.
    shot.subVolume = 0.5f + 0.5f * fullness;
  }
  return shot;
}

void Weapon::GunSoundBegan() {
  PlayerCombat* combat = Combat();
  AudioSource* report = combat ? combat->gunSoundClose.get() : nullptr;
  if (!report || startedGunSound) return;
  startedGunSound = true;
  const bool near = ArmsShared::SetNear(*report, _player->localCamDist);
  report->loop = true;
  report->volume = 0.5f;
  // Scaling by timeScale lowers the pitch along with slowed game time.
  report->pitch = (pitchOffset + Random::Range(1.f, 1.05f)) * Time::timeScale;
  report->clip = near ? weaponSoundClose : weaponSoundDistant;
  report->Play();
}

void Weapon::GunSoundEnd() {
  // WeaponShoot calls this on each frame with the trigger released; the flag lets the closing
  // sound start once instead of restarting every time.
  if (!startedGunSound) return;
  startedGunSound = false;
  PlayerCombat* combat = Combat();
  AudioSource* report = combat ? combat->gunSoundClose.get() : nullptr;
  if (!report) return;
  report->loop = false;
  report->clip = _player->localCamDist <= GameUtility::SOUND_DIST_CULL ? weaponSoundTail : weaponSoundSub;
  report->Play();
}

// Unlike GunSoundEnd this plays no closing sound, and it also cancels the scheduled report.
void Weapon::ForceStopSound() {
  startedGunSound = false;
  PlayerCombat* combat = Combat();
  if (combat) combat->CancelReport();
  if (AudioSource* report = combat ? combat->gunSoundClose.get() : nullptr) report->Stop();
}

void Weapon::WeaponReload() {
  // A full magazine, no spare rounds or a bolt in motion refuses the reload. The flag set next
  // turns away a second call before the routine has got anywhere.
  if (mag <= 0 || isReloading || isBoltAction || !_player || ammo == MAG_SIZE) return;
  isReloading = true;
  StartRoutine(ReloadIt());
}

Routine Weapon::ReloadIt() {
  isReloading = true;
  if (shellCase.valid() && !droppedShellCase) StartRoutine(DropShellCase(shellCase, 0.2f));
  // A spent casing is cleared first, and the reload animation waits until the bolt routine has
  // finished.
  if (boltAction && needBoltAction) {
    StartRoutine(DropShell(bulletShellDelay));
    co_await InvokeBoltAction();
  }
  const float clip = ArmsShared::PlayReload(*_player, reloadSound, EnumName(model), _anim.get(),
                                            weaponClass == WeaponClass::sideArm);
  co_await Wait(clip / 2.f);
  // The rounds move halfway through: with a clip of 2 s, putting the weapon away before 1 s leaves
  // the counts as they were, and after that the refill stands.
  std::tie(ammo, mag) = Refill(ammo, mag, MAG_SIZE);
  co_await Wait(clip / 2.f);
  isReloading = needBoltAction = droppedShellCase = false;
}

Routine Weapon::InvokeBoltAction() {
  isBoltAction = true;
  co_await Wait(0.2f);
  PlayerCombat* combat = Combat();
  if (AudioSource* sub = combat ? combat->gunSoundSub.get() : nullptr) {
    sub->pitch = Time::timeScale;
    sub->PlayOneShot(boltActionSound);
  }
  const std::string name = EnumName(model);
  if (Animator* rig = _player ? _player->_camAnim.get() : nullptr; rig && rig->isInitialized())
    rig->Play("Cam_" + name + "_Bolt_Action", 0, 0.f);
  if (Animator* anim = _anim.get(); anim && anim->isInitialized()) anim->Play(name + "_Bolt_Action", 0, 0.f);
  co_await Wait(ArmsShared::LastClipLength(_anim.get(), "Bolt_Action"));
  // Cleared only after the whole animation, so a routine stopped earlier leaves needBoltAction
  // set.
  isBoltAction = needBoltAction = false;
}

Routine Weapon::DropShell(float delay) {
  if (delay > 0.f) co_await Wait(delay);
  GameLibrary* library = GameLibrary::Instance;
  BulletShell* shell = library && _player ? library->GetBulletShell() : nullptr;
  const Object* port = shellPos.get();
  if (!shell || !port) co_return;
  Object& casing = shell->gameObject();
  const Transform& at = port->transform();
  casing.transform().SetPositionAndRotation(at.position(), Quaternion::LookRotation(transform().forward()));
  // Switching off and on takes a casing that is still active from an earlier shot through its
  // enable step again.
  casing.SetActive(false);
  casing.SetActive(true);
  Rigidbody* body = shell->_rigid.get();
  if (!body) co_return;
  Vector3 velocity = at.forward() * static_cast<float>(Random::RangeInclusive(3, 5)) +
                     at.up() * Random::Range(-0.5f, 0.5f) + transform().forward();
  // Three quarters of the soldier's own velocity is added, so casings travel along with a running
  // shooter.
  if (_player->myRigid) velocity += _player->myRigid->velocity() * 0.75f;
  body->SetVelocity(velocity);
  const Vector3 spin{static_cast<float>(Random::RangeInclusive(-1, 0)), static_cast<float>(Random::RangeInclusive(-1, 0)),
                     static_cast<float>(Random::RangeInclusive(-1, 0))};
  body->AddRelativeTorque(spin * static_cast<float>(Random::RangeInclusive(5, 9)) * 1000.f, ForceMode::Impulse);
}

Routine Weapon::DropShellCase(Prefab shell, float delay) {
  // Set before the wait, so a reload that begins during the delay already sees the case as
  // dropped.
  droppedShellCase = true;
  co_await Wait(delay);
  const Object* port = shellPos.get();
  if (!port) co_return;
  Object* dropped = Object::Instantiate(shell.name, port->transform().position(), Quaternion::identity);
  if (!dropped) co_return;
  // Scheduled before the body is looked up, so the case disappears after 4 to 7 s even when it has
  // no Rigidbody.
  Object::Destroy(dropped, static_cast<float>(Random::RangeInclusive(4, 7)));
  dropped->transform().SetRotation(Quaternion::LookRotation(transform().forward()));
  if (Rigidbody* body = dropped->GetComponent<Rigidbody>()) {
    // The offsets shift the ranges to 1..4 sideways, 2..4 upwards and 0..1 forwards, in the
    // weapon's own axes.
    const Vector3 local{static_cast<float>(Random::RangeInclusive(-2, 1) + 3),
                        static_cast<float>(Random::RangeInclusive(-1, 1) + 3),
                        static_cast<float>(Random::RangeInclusive(-1, 0) + 1)};
    Vector3 velocity = transform().TransformDirection(local);
    if (_player && _player->myRigid) velocity += _player->myRigid->velocity() * 0.75f;
    body->SetVelocity(velocity);
    const Vector3 spin{static_cast<float>(Random::RangeInclusive(-1, 0)),
                       static_cast<float>(Random::RangeInclusive(-1, 0)),
                       static_cast<float>(Random::RangeInclusive(-1, 0))};
    body->AddRelativeTorque(spin * static_cast<float>(Random::RangeInclusive(5000, 9999)), ForceMode::Impulse);
  }
}

void Weapon::Update() {
  PlayerCombat* combat = Combat();
  Animator* anim = _anim.get();
  if (!combat || !anim) return;
  if (ParticleSystem* smoke = overHeatParticle.get()) {
    // Heat changes by 0.25 per second, so going from cold to full takes 4 s of fire and cooling
    // down as long. overHeated is set at 1 and holds until the heat is back at 0.
    overHeat = Mathf::MoveTowards(overHeat, combat->isShooting > 0.f ? 1.f : 0.f, Time::deltaTime * 0.25f);
    if (overHeat >= 1.f) overHeated = true;
    if (overHeat <= 0.f) overHeated = false;
    smoke->emission.rateOverTime = overHeat * 50.f;
    // The volume rises above zero only once the heat passes 0.25 and reaches 0.1875 at full heat.
    if (AudioSource* hiss = overHeatSound.get()) hiss->volume = (overHeat - 0.25f) * 0.25f;
  }
  UpdateScope();
  if (anim->isInitialized()) {
    anim->SetBool("Running", _player->running);
    anim->SetBool("Aiming", combat->aiming);
  }
}

void Weapon::UpdateScope() {
  if (weaponSights.size() < 2 || weaponSights[1].type != WeaponSightTypes::scope) return;
  Object* sight = weaponSights[1].sightObj.get();
  if (!sight || !sight->activeSelf()) return;
  // The setup runs once; later frames use the stored screen. It relies on the sight's child order:
  // the last child is the screen, and the screen's child 1 carries the camera.
  if (!scopeScreen) {
    Transform& tube = sight->transform();
    if (tube.childCount() == 0) return;
    Object& screen = tube.GetChild(tube.childCount() - 1)->gameObject();
    scopeScreen = &screen;
    const GameLibrary* library = GameLibrary::Instance;
    const size_t slot = GameUtility::GetGraphicsAmount() == GraphicsAmount::ultra ? 1 : 0;
    if (library && slot < library->scopeRenderers.size() && screen.transform().childCount() > 1) {
      const std::shared_ptr<RenderTexture>& picture = library->scopeRenderers[slot];
      if (Camera* view = screen.transform().GetChild(1)->gameObject().GetComponent<Camera>()) {
        view->targetTexture = picture;
        view->SetEnabled(true);
      }
      // This writes to the shared material, so other renderers using the same one show the picture
      // too.
      if (Renderer* lens = screen.GetComponent<Renderer>())
        if (const std::shared_ptr<Material> material = lens->sharedMaterial()) material->SetMainTexture(picture);
    }
  }
  // Update has already checked that Combat() is not null, which this call depends on.
  scopeScreen->SetActive(Combat()->aiming);
}
