// The vehicle's frame and slow steps on every copy: the sync cadence, the seats, the repair
// sound, the shadow projector, and the host's bot push, fall-out and idle rules.
#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleDamage.h"
#include "bots_vehicles/VehicleRules.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Projector.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"

namespace {
// Update drives the vehicle with two countdowns, one for the slow step and one for the sync text,
// and then resolves the seats, the repair sound and the shadow. The slow step refreshes values the
// frame code reads, such as the camera distance and the repair state, and on the host also applies
// the rules that push bots or destroy the vehicle. Sending comes before ResolveOccupants, so the
// choice of sender rests on the driver found in the previous frame.
constexpr size_t SYNC_TEXT_CAPACITY = 128;
}  // namespace

void VehicleControl::Awake() { SetupVehicle(); }

void VehicleControl::SetupVehicle() {
  // Both Awake and OnStartClient call this, and a second run would find the projector's far plane
  // possibly already changed by the fade.
  if (setUp_) return;
  setUp_ = true;
  syncString.reserve(SYNC_TEXT_CAPACITY);
  tankControl = GetComponent<TankControl>();
  vehicleDamage = GetComponent<VehicleDamage>();
  if (Projector* projector = shadowProjector.get()) {
    // PlaceProjector shrinks the live far plane to fade the shadow, so the full value has to be
    // kept here to fade back to.
    projectorFarClip = projector->farClipPlane;
    if (GameUtility::GetGraphicsAmount() != GraphicsAmount::ultra) {
      projector->gameObject().SetActive(false);
      // With the reference gone, Update skips PlaceProjector, which would otherwise work on a
      // switched-off object.
      shadowProjector = nullptr;
    }
  }
}

void VehicleControl::OnStartClient() {
  VehiclesManager::RegisterVehicle(netId(), this);
  SetupVehicle();
}

void VehicleControl::Update() {
  slowUpdateTimer -= Time::deltaTime;
  if (slowUpdateTimer < 0.f) {
    // The timer is set anew rather than topped up, so a long frame runs one slow step and does not
    // catch up on missed ones.
    slowUpdateTimer = VehicleRules::SLOW_STEP;
    SlowUpdate();
  }
  transformSyncTimer -= Time::deltaTime;
  if (transformSyncTimer < 0.f) SendSync();
  ResolveOccupants();
  RepairSound();
  if (shadowProjector) PlaceProjector();
}

void VehicleControl::SendSync() {
  const bool tank = vehicleType == VehicleType::tank;
  // Restarted on every copy, whether or not it turns out to be the sender.
  transformSyncTimer = VehicleRules::SyncInterval(transformSyncRate, tank, GetRigidbodyVelocityMag());
  const NpcControl* botDriver = myNpcDriver.get();
  switch (VehicleRules::WhoSends(isPlayer, IsOnlyServer(), botDriver && botDriver->imServer)) {
    // A driving client sends through its own player's component, so the vehicle's netId goes along
    // to say which vehicle is meant.
    case VehicleRules::SyncSender::playerCommand:
      if (PlayerVehicle* seat = PlayerControl::Local ? PlayerControl::Local->GetPlayerVehicle() : nullptr)
        seat->SendCommand(&PlayerVehicle::CmdSyncTransform, netId(), GetSyncData());
      break;
    case VehicleRules::SyncSender::hostRpc:
      SendRpc(&VehicleControl::RpcSyncTransform, GetSyncData());
      break;
    case VehicleRules::SyncSender::none:
      break;
  }
  // Aim is sent apart from the hull: a local gunner reports the gun here even when another copy
  // simulates the tank.
  const VehicleLocalPlayer* place = VehLocalPlayer();
  PlayerVehicle* seat = place && place->player ? place->player->GetPlayerVehicle() : nullptr;
  if (seat && place->seat)
    seat->SendCommand(&PlayerVehicle::CmdSyncWeaponAim, netId(), place->seatID,
                      VehicleSyncText::WriteAim(place->seat->weapon.aimPos));
}

// The returned text lives in the shared buffer, and the next call overwrites it. SetData reads the
// same five values back.
const std::string& VehicleControl::GetSyncData() {
  const bool tank = vehicleType == VehicleType::tank;
  VehicleSyncText::Write({transform().position(), transform().eulerAngles(),
                          tank ? GetRigidbodyVelocity() : Vector3::zero, GetThrust(), GetSteer()},
                         syncString);
  return syncString;
}

void VehicleControl::SlowUpdate() {
  // Without an active camera the last distance stays in use.
  if (const GameManager* match = GameManager::Instance; match && match->activeCamera)
    distToLocalCam = Vector3::Distance(transform().position(), match->activeCamera->transform().position());
  lastVehVelocity = GetRigidbodyVelocity();
  // Lowering by the step's own length makes this a countdown in seconds from 1. The clamp makes it
  // end at exactly 0, which RunSeat and RepairSound test for.
  gettingRepaired = std::clamp(gettingRepaired - VehicleRules::SLOW_STEP, 0.f, 1.f);
  // Everything below decides for all copies, so only the host may run it.
  if (!NetworkServer::active()) return;
  if (vehicleType == VehicleType::tank) PushBots();
  if (VehicleRules::FellOut(transform().position().y)) {
    SendRpc(&VehicleControl::RpcFireAndExplode, false);
    // A vehicle that fell out skips the idle rule, so one step does not order both kinds of
    // destruction.
    return;
  }
  // A vehicle without seats compares 0 with 0 and so counts as idle.
  const VehicleRules::IdleStep idle =
      VehicleRules::Idle(serverIdleTimer, GetEmptySeatCount() == GetSeatCount(), health);
  serverIdleTimer = idle.timer;
  if (idle.burn) SendRpc(&VehicleControl::RpcFireAndExplode, true);
}

void VehicleControl::RepairSound() {
  AudioSource* source = otherSoundSource.get();
  const GameLibrary* library = GameLibrary::Instance;
  if (!source || !library || library->otherSounds.size() <= REPAIR_SOUND) return;
  const auto& clip = library->otherSounds[REPAIR_SOUND];
  // Starting only on a silent source leaves another sound on it uncut, and replays the clip if it
  // ends while the repair lasts.
  if (gettingRepaired > 0.f && !source->isPlaying()) {
    source->clip = clip;
    source->volume = 1.f;
    source->pitch = Time::timeScale;
    source->loop = false;
    // Update resolves the seats first, so this reflects who is aboard in the current frame. The
    // group is chosen when the clip starts and kept while it plays.
    const size_t group = VehLocalPlayer() ? MIXER_ABOARD : MIXER_OUTSIDE;
    if (group < library->mixerGroups.size()) source->outputAudioMixerGroup = library->mixerGroups[group];
    source->Play();
  } else if (gettingRepaired == 0.f && source->isPlaying() && source->clip == clip) {
    // Reached only while the source still holds the repair clip, so other sounds are left to
    // finish.
    source->Stop();
  }
}

void VehicleControl::PlaceProjector() {
  Projector& projector = *shadowProjector;
  // At exactly 30 from the camera the shadow still heads for its full depth; at 31 it heads for 0.
  const float wanted = distToLocalCam > PROJECTOR_FADE_DISTANCE ? 0.f : projectorFarClip;
  projector.farClipPlane =
      Mathf::MoveTowards(projector.farClipPlane, wanted, PROJECTOR_FADE_SPEED * Time::unscaledDeltaTime);
  // The projector is switched off while its far plane is still up to one unit beyond the near one,
  // before the two can meet or cross.
  if (projector.farClipPlane <= projector.nearClipPlane + 1.f) {
    projector.SetEnabled(false);
    return;
  }
  projector.SetEnabled(true);
  const Transform& hull = transform();
  // The pitch of 90 degrees points the projector straight down. Only the hull's heading is taken
  // over, so a tilted tank does not tilt its shadow's projection.
  projector.transform().SetPositionAndRotation(
      hull.position() + Vector3::up * projectorAdjust.y + hull.forward() * projectorAdjust.z,
      Quaternion::Euler(90.f, hull.eulerAngles().y + projectorAdjust.x, 90.f));
}
