// The seat guns on every copy: firing windows, shots with their echo to the other copies,
// the barrel's kick, heat, the aim toward the gunner's target or the received aim point,
// the gun's sound and the seat's interior.
#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleWeaponRules.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"

namespace {
// Runs one manned seat's gun per frame: WeaponShootLogic counts down the firing window and the
// shot timer, fires, moves the barrel and tracks heat, then WeaponAimLogic turns the gun.
// FiringCopy splits the work. The copy whose local player or hosted bot sits there picks the
// target and turns at the gun's own speed, while other copies blend toward the last aim point
// received. LocalShoot opens the window that makes a gun fire here, so a shot needs that call
// first. WeaponSound serves both single shots and loops, and reads the same window to start and
// stop a loop.
constexpr float BARREL_RETURN = 12.f;
// The delay range of a main gun's shell case, in seconds, and its volume.
constexpr float SHELL_CASE_DELAY_MIN = 0.4f;
constexpr float SHELL_CASE_DELAY_MAX = 1.f;
constexpr float SHELL_CASE_VOLUME = 0.5f;
// The asset library's mixer groups of a player's gun: this device's own, and the others'.
constexpr size_t MIXER_OWN_GUN = 2;
constexpr size_t MIXER_OTHER_GUN = 5;
}  // namespace

bool VehicleControl::FiringCopy(const VehicleSeat& seat) const {
  // A player in the seat settles the question alone; the bot is considered only when there is
  // none.
  if (const PlayerControl* player = seat.player.get()) return player == PlayerControl::Local;
  return HostsBotIn(seat);
}

void VehicleControl::WeaponShootLogic(VehicleSeat& seat) {
  VehicleWeapon& gun = seat.weapon;
  const GameManager* match = GameManager::Instance;
  const bool optimise = match ? match->OPTIMIZE_NETWORK : true;
  const float dt = Time::deltaTime;
  gun.isFiring -= dt;
  gun.fireTimer -= dt;
  const bool local = seat.player && seat.player.get() == PlayerControl::Local;
  // The window says that the gun may fire, the timer how often. With a fireRate of 0.2, one local
  // press of 0.1 s gives one shot, since the window closes before the timer runs out; a remote
  // window of 0.5 s gives about three.
  if (gun.fireTimer < 0.f && gun.isFiring > 0.f) {
    gun.bulletsShot += 1;
    // Set rather than added to, so a gun whose timer fell to -5 while idle fires one shot and not
    // a backlog.
    gun.fireTimer = gun.fireRate;
    ParticleSystem* muzzle = gun.muzzle.get();
    // Without a muzzle the shot leaves from the pivot. RunSeat has already checked that the pivot
    // exists.
    const Transform& from = muzzle ? muzzle->transform() : *gun.weaponTransform;
    Vector3 direction = from.forward();
    // A main gun shoots exactly along its muzzle. Other guns scatter, and each copy draws its own
    // jitter.
    if (!gun.isCannon)
      direction += GameUtility::GetJitterVector(Vector3::one * VehicleWeaponRules::JITTER, Random::Source());
    const Object* shooter = seat.npc ? &seat.npc->gameObject() : seat.player ? &seat.player->gameObject() : nullptr;
    GameUtility::FireBullet(from.position() + from.forward() * VehicleWeaponRules::MUZZLE_AHEAD, direction,
                            gun.isCannon ? DamageType::shell : DamageType::bullet, VehicleWeaponRules::SHOT_DAMAGE,
                            gun.bulletSpeed, VehicleWeaponRules::SHOT_RANGE, gun.weaponId,
                            shooter ? shooter->name : std::string(), local);
    if (muzzle) muzzle->Play();
    if (gun.kickBackForce > 0)
      if (Rigidbody* body = GetRigidbody())
        body->AddExplosionForce(std::min(static_cast<float>(gun.kickBackForce), VehicleWeaponRules::MAX_KICK),
                                from.position(), VehicleWeaponRules::KICK_RADIUS, VehicleWeaponRules::KICK_UPWARD);
    WeaponSound(seat, true);
    if (local) seat.player->camShake = gun.isCannon ? VehicleWeaponRules::CANNON_SHAKE : VehicleWeaponRules::GUN_SHAKE;
    if (VehicleWeaponRules::EchoDue(gun.fireRate, optimise, gun.bulletsShot)) {
      const VehicleLocalPlayer* place = VehLocalPlayer();
      PlayerVehicle* seating = local ? seat.player->GetPlayerVehicle() : nullptr;
      if (local && place && seating)
        seating->SendCommand(&PlayerVehicle::CmdVehicleShoot, netId(), place->seatID);
      else if (!local && HostsBotIn(seat) && NetworkServer::active())
        SendRpc(&VehicleControl::RpcShootWeapon, seat.seatID);
    }
  }
  // This runs on frames without a shot too, so the barrel also slides back. At 60 frames a second
  // it covers 12 / 60, a fifth of the remaining way, per frame; x and y stay put.
  if (Transform* barrel = gun.barrelKick.get()) {
    const Vector3 at = barrel->localPosition();
    const Vector3 kicked{at.x, at.y, VehicleWeaponRules::BarrelKickZ(gun.fireTimer, gun.fireRate)};
    barrel->SetLocalPosition(Vector3::Lerp(at, kicked, BARREL_RETURN * Time::deltaTime));
  }
  // Heat advances only where the gun is really operated; other copies leave it alone and follow
  // the echoed shots.
  if (FiringCopy(seat)) {
    const VehicleWeaponRules::Heat heat =
        VehicleWeaponRules::HeatStep({gun.overheatTimer, gun.overheated}, gun.overheatDuration, gun.isFiring > 0.f, dt);
    gun.overheatTimer = heat.timer;
    gun.overheated = heat.overheated;
  }
  // Called after the window has been lowered, so a loop stops in the same frame in which the
  // window runs out.
  WeaponSound(seat, false);
}

Vector3 VehicleControl::AimTarget(VehicleSeat& seat) {
  VehicleWeapon& gun = seat.weapon;
  Vector3 target;
  // WeaponAimLogic calls this on the firing copy alone, so the aim message below goes out from the
  // host that runs the bot. A player's aim is sent by SendSync instead.
  if (const NpcControl* bot = seat.npc.get()) {
    const Transform* enemy = bot->_Enemy.get();
    const Transform* attach = seat.seat.get();
    target = VehicleWeaponRules::BotTarget(enemy != nullptr, enemy ? enemy->position() : Vector3::zero,
                                           bot->distToEnemy, seat.seatID, gun.weaponTransform->position(),
                                           attach ? attach->forward() : transform().forward());
    gun.aimSyncTimer -= Time::deltaTime;
    if (gun.aimSyncTimer < 0.f) {
      gun.aimSyncTimer = VehicleWeaponRules::AIM_SYNC_INTERVAL;
      // The point sent is the one from the previous frame, because WeaponAimLogic updates aimPos
      // only after this method returns.
      SendRpc(&VehicleControl::RpcSyncWeaponAim, seat.seatID, VehicleSyncText::WriteAim(gun.aimPos));
    }
  } else if (const GameManager* match = GameManager::Instance; match && match->activeCamera) {
    const Transform& camera = match->activeCamera->transform();
    // The target is a fixed distance along the view, not the first thing hit.
    target = camera.position() + camera.forward() * VehicleWeaponRules::AIM_DISTANCE;
  }
  return target + Vector3::up;
}

void VehicleControl::WeaponAimLogic(VehicleSeat& seat) {
  VehicleWeapon& gun = seat.weapon;
  const Transform& pivot = *gun.weaponTransform;
  if (!FiringCopy(seat)) {
    // Until the first aim arrives the gun keeps its template pose.
    if (gun.recivedAimPos == Vector3::zero) return;
    TurnGun(seat, gun.recivedAimPos - pivot.position(), false);
    return;
  }
  const Vector3 target = AimTarget(seat);
  if (target == Vector3::zero) return;
  const Vector3 d = target - pivot.position();
  // This is where the gun points at the target's distance, not the target itself, so other copies
  // see the real lag of a slow gun. With the pivot at the origin facing +z and a target 100 to the
  // right, it is (0, 0, 100).
  gun.aimPos = pivot.position() + pivot.forward() * d.magnitude();
  if (seat.player) localAimPos = gun.aimPos;
  TurnGun(seat, d, true);
}

void VehicleControl::TurnGun(VehicleSeat& seat, Vector3 d, bool firingCopy) {
  VehicleWeapon& gun = seat.weapon;
  Transform& pivot = *gun.weaponTransform;
  // The direction is brought into hull space first, so the angles and their limits are measured
  // from the hull and turn with it.
  const Vector2 angles = VehicleWeaponRules::AimAngles(transform().InverseTransformDirection(d), gun.rotationLimit);
  // A gun of 30 degrees a second gets 0.6 degrees in a frame of 0.02 s.
  const float most = gun.rotationSpeed * Time::deltaTime;
  // Capped at 1 so that a long frame ends on the wanted angle and not beyond it.
  const float share = std::min(1.f, VehicleWeaponRules::REMOTE_TURN_RATE * Time::deltaTime);
  const auto turn = [&](Transform& part, const Quaternion& wanted) {
    part.SetLocalRotation(firingCopy ? VehicleWeaponRules::TurnToward(part.localRotation(), wanted, most)
                                     : Quaternion::Lerp(part.localRotation(), wanted, share));
  };
  // With a turret of its own the gun splits the work: the pivot only pitches and the turret only
  // yaws.
  if (Transform* turret = seat.turret.get()) {
    turn(pivot, Quaternion::Euler(angles.x, 0.f, 0.f));
    turn(*turret, Quaternion::Euler(0.f, angles.y, 0.f));
    return;
  }
  float yaw = angles.y;
  // A gun on the main turret turns relative to it, so it keeps after its own target while
  // the turret turns.
  const Transform* mainTurret = vehicleSeats.empty() ? nullptr : vehicleSeats.front().turret.get();
  // The yaw was worked out, and limited, relative to the hull. If 50 degrees are wanted and the
  // turret stands at 30, the pivot needs 20. Seat 0 is processed first, so a turret turned this
  // frame is already in its new place.
  if (mainTurret && pivot.parent() == mainTurret) yaw -= VehicleWeaponRules::Signed(mainTurret->localEulerAngles().y);
  turn(pivot, Quaternion::Euler(angles.x, yaw, 0.f));
}

void VehicleControl::WeaponSound(VehicleSeat& seat, bool oneShot) {
  VehicleWeapon& gun = seat.weapon;
  AudioSource* source = gun.weaponSound.get();
  if (!source) return;
  // A duration of 0 means the gun never overheats, and the test also keeps it from being a
  // divisor.
  const float heat =
      gun.overheatDuration > 0.f ? gun.overheatTimer / gun.overheatDuration * VehicleWeaponRules::HEAT_PITCH : 0.f;
  const auto clip = [&](size_t i) { return i < gun.weaponSoundClips.size() ? gun.weaponSoundClips[i] : nullptr; };
  if (oneShot && !source->loop) {
    source->pitch = Random::Range(0.95f, 1.05f) - heat * Time::timeScale;
    if (auto shot = clip(0)) source->PlayOneShot(shot);
  } else if (source->loop) {
    // The flag lets a loop start once per burst; without it Play would restart the clip every
    // frame.
    if (gun.isFiring > 0.f && !gun.startedGunSound) {
      source->clip = clip(0);
      source->pitch = Random::Range(1.f, 1.05f) - heat * Time::timeScale;
      source->Play();
      gun.startedGunSound = true;
    } else if (gun.isFiring <= 0.f && gun.startedGunSound) {
      gun.startedGunSound = false;
      source->Stop();
      // Played after Stop as a separate one-shot, so ending the loop does not cut off its tail. A
      // gun with a single clip just falls silent.
      if (auto tail = clip(1)) source->PlayOneShot(tail);
    }
  }
  GameLibrary* library = GameLibrary::Instance;
  if (oneShot && gun.isCannon && VehLocalPlayer() && library && !library->ShellCase.empty()) {
    const float delay = Random::Range(SHELL_CASE_DELAY_MIN, SHELL_CASE_DELAY_MAX);
    Invoke(
        "ShellcaseSound", [this] { ShellcaseSound(); }, delay);
  }
  // A bot's gun keeps whatever group its source has.
  if (const PlayerControl* player = seat.player.get(); player && library) {
    const size_t group = player == PlayerControl::Local ? MIXER_OWN_GUN : MIXER_OTHER_GUN;
    if (group < library->mixerGroups.size() && source->outputAudioMixerGroup != library->mixerGroups[group])
      source->outputAudioMixerGroup = library->mixerGroups[group];
  }
}

void VehicleControl::ShellcaseSound() {
  const GameLibrary* library = GameLibrary::Instance;
  AudioSource* source = vehicleSeats.empty() ? nullptr : vehicleSeats.front().weapon.weaponSound.get();
  // The call arrives after a delay, so the library, its list and the source are checked again
  // rather than taken over from the shot.
  if (!library || library->ShellCase.empty() || !source) return;
  const auto& clip =
      library->ShellCase[static_cast<size_t>(Random::Range(0, static_cast<int>(library->ShellCase.size())))];
  source->PlayOneShot(clip, SHELL_CASE_VOLUME);
}

void VehicleControl::InteriorLogic(VehicleSeat& seat) {
  Object* interior = seat.interiorObj.get();
  if (!interior || seat.npc) return;
  const PlayerVehicle* seating = seat.player ? seat.player->GetPlayerVehicle() : nullptr;
  const bool shown = seating && seating->GetVehicleView() == VehicleView::interior;
  // Switched only on a change, so the object is not set again every frame. Any view but the
  // interior one hides it.
  if (interior->activeSelf() != shown) interior->SetActive(shown);
}
