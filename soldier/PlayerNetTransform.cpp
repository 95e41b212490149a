/*
 * Carries each soldier's position, look, speed, held item and stance from its owner's device to
 * the other copies. The owner writes them into one text at a set cadence and sends it to the host,
 * which checks its rate, form and limits and passes it on unchanged. Clients store what arrives,
 * and in the physics step copies they don't own glide towards it. In a vehicle both sending and
 * gliding stop, and the stored position follows the body instead.
 */
#include "soldier/PlayerNetTransform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "match/CustomNetworkManager.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/TransformSyncText.h"
#include "world/MapManager.h"

namespace {
// The eases are shares of the remaining gap per second, which Fraction turns into a share per
// physics step.
constexpr float YAW_EASE = 5.f;
constexpr float PITCH_EASE = 8.f;
constexpr float DEAD_TURN = 3.f;
// A dead body turns along its fall only when faster than this (m/s, squared).
constexpr float DEAD_TURN_SPEED_SQR = 16.f;
// Seconds between two warnings about the same soldier.
constexpr double WARNING_GAP = 1.0;

// With a physics step of 0.02 s a rate of 5 closes a tenth of the gap each step. The clamp keeps
// high rates from overshooting.
float Fraction(float rate) { return Mathf::Clamp01(rate * Time::fixedDeltaTime); }

// Never below 1, so the cadence and the relay limit always have a usable rate.
int SyncRate() { return GameManager::Instance ? std::max(1, GameManager::Instance->transformSyncRate) : 6; }

// Gathered anew for each text, so a map or library that appears later is taken into account.
TransformSyncText::Limits HostLimits() {
  TransformSyncText::Limits limits;
  limits.margin = PlayerNetTransform::PLAY_AREA_MARGIN;
  // The lobby's bodies wait high above the map, so their owners' texts are fine too.
  limits.ceiling = CustomNetworkManager::PLAYER_SPAWN_HEIGHT;
  if (const MapManager* map = MapManager::Instance) limits.playArea = map->playgroundBounds;
  if (const GameLibrary* library = GameLibrary::Instance) {
    limits.weaponCount = static_cast<int>(library->weaponsProp.size());
    limits.gadgetCount = static_cast<int>(library->gadgetsProp.size());
  }
  return limits;
}
}  // namespace

const CallTable& PlayerNetTransform::networkCalls() const {
  static const auto calls = NetworkCalls<PlayerNetTransform>()
                                .Command(1, "CmdSyncTransform", &PlayerNetTransform::CmdSyncTransform)
                                .ClientRpc(2, "RpcGetTransform", &PlayerNetTransform::RpcGetTransform);
  return calls;
}

// A starting cadence only: the first relayed text replaces the rate with the match's.
void PlayerNetTransform::OnStartClient() {
  snapDist = SNAP_DIST;
  cadence_ = TransformSyncCadence{FIRST_RATE, FIRST_SEND};
}

void PlayerNetTransform::Update() {
  PlayerControl* player = _player.get();
  if (!player || !isOwned()) return;
  if (!cadence_.Tick(Time::deltaTime)) return;
  // Keeps the target just above the seated body. Otherwise the glide after getting out would start
  // towards the place where the soldier got in.
  if (player->IsInVehicle()) {
    _recivedPos = transform().position() + Vector3::up * SEATED_LIFT;
    return;
  }
  // Out of play the body waits far away; a text of that, still on its way when the copies
  // deploy the soldier, would pull them back to it.
  if (player->ready) Send(*player);
}

// Yaw goes before pitch, so y of the look direction comes first. Without combat the item is
// written as 0, 0.
void PlayerNetTransform::Send(PlayerControl& player) {
  const PlayerCombat* combat = player.GetPlayerCombat();
  SendCommand(&PlayerNetTransform::CmdSyncTransform,
              TransformSyncText::Write(transform().position(), player._lookDir.y, player._lookDir.x, player.myRigidVel,
                                       combat ? combat->currInventoryType : 0, combat ? combat->currWeaponID : 0,
                                       player.crouch));
}

// Runs on the host. The rate is counted before the text is read, so a flood costs no parsing. The
// limit leaves room for bunched arrivals: a rate of 6 allows 14 texts in a window.
void PlayerNetTransform::CmdSyncTransform(const std::string& _syncData) {
  relayed_.SetLimit(2 * SyncRate() + 2);
  const RateWindow::Verdict verdict = relayed_.Count(Time::realtimeAsDouble);
  if (verdict != RateWindow::Verdict::accept) {
    // Only the first text dropped is reported; the rest go silently.
    if (verdict == RateWindow::Verdict::dropFirst) WarnDropped("more transform texts than its rate allows");
    return;
  }
  const std::optional<TransformSyncText> sync = TransformSyncText::Read(_syncData);
  if (!sync) {
    WarnDropped("a transform text that does not read");
    return;
  }
  if (const std::optional<std::string> refusal = sync->Refusal(HostLimits())) {
    WarnDropped("a transform text with " + *refusal);
    return;
  }
  // The cheat inspector shows how many texts each player's device sends between beats.
  if (PlayerControl* player = _player.get()) ++player->syncTrRate;
  // The original text is forwarded, not a rewritten one, so the clients read exactly what was
  // checked.
  SendRpc(&PlayerNetTransform::RpcGetTransform, _syncData);
}

void PlayerNetTransform::WarnDropped(const std::string& why) {
  const double now = Time::realtimeAsDouble;
  // A negative time means nothing was reported yet. All reasons share this gap, so a second kind
  // of fault within it goes unreported.
  if (lastWarning_ >= 0.0 && now - lastWarning_ < WARNING_GAP) return;
  lastWarning_ = now;
  Log::Warning("[Server][PlayerNetTransform] " + gameObject().name + " sent " + why + "; dropped.");
}

// A text that does not read changes nothing, so the copy keeps gliding to its last target.
void PlayerNetTransform::RpcGetTransform(const std::string& _syncData) {
  const std::optional<TransformSyncText> sync = TransformSyncText::Read(_syncData);
  if (!sync) {
    Log::Warning("[PlayerNetTransform] " + gameObject().name + " received a transform text that does not read; kept the last.");
    return;
  }
  _recivedPos = sync->position;
  _recivedRot = sync->yaw;
  _recivedAim = sync->pitch;
  _recivedVel = sync->velocity;
  _recivedInventoryType = sync->inventoryType;
  _recivedWeaponID = sync->weaponID;
  // The owner is left out: its own text comes back late and would undo a newer change of item or
  // stance.
  if (PlayerControl* player = _player.get(); player && !isOwned()) {
    if (PlayerCombat* combat = player->GetPlayerCombat()) {
      combat->currInventoryType = _recivedInventoryType;
      combat->currWeaponID = _recivedWeaponID;
    }
    player->crouch = sync->stance;
  }
  // Set on the owner too, which is how its sending takes up the match's rate.
  cadence_.rate = static_cast<float>(SyncRate());
}

// Moves only copies owned elsewhere: seated ones are left to the vehicle, living ones glide, and
// dead ones merely turn along their fall.
void PlayerNetTransform::FixedUpdate() {
  PlayerControl* player = _player.get();
  if (!player || isOwned()) return;
  if (player->IsInVehicle()) {
    _recivedPos = transform().position() + Vector3::up * SEATED_LIFT;
    return;
  }
  if (player->Health() > 0) {
    Ease(*player);
    return;
  }
  Rigidbody* body = player->myRigid.get();
  if (!body) return;
  const Vector3 velocity = body->velocity();
  if (velocity.sqrMagnitude() <= DEAD_TURN_SPEED_SQR) return;
  const Vector3 along(velocity.x, 0.f, velocity.z);
  // A straight drop has no horizontal direction to face.
  if (along == Vector3::zero) return;
  body->SetRotation(Quaternion::Lerp(body->rotation(), Quaternion::LookRotation(along), Fraction(DEAD_TURN)));
}

void PlayerNetTransform::Ease(PlayerControl& player) {
  // Zero stands for nothing received yet; without this test a fresh copy would be drawn to the
  // world's origin.
  if (_recivedPos == Vector3::zero) return;
  Transform& body = transform();
  const Vector3 before = body.position();
  // Half the send rate, so the body trails softly: at rate 6 and a 0.02 s step it covers 6 percent
  // of the gap.
  body.SetPosition(Vector3::Lerp(before, _recivedPos, Fraction(cadence_.rate * 0.5f)));

  const Vector3 along(_recivedVel.x, 0.f, _recivedVel.z);
  // A running copy faces the way it moves; otherwise the sent yaw decides.
  const Quaternion facing = along == Vector3::zero || !player.running
                                ? Quaternion::Euler(0.f, static_cast<float>(_recivedRot), 0.f)
                                : Quaternion::LookRotation(along);
  body.SetRotation(Quaternion::Lerp(body.rotation(), facing, Fraction(YAW_EASE)));
  Transform* pivot = player.camParent ? &player.camParent->transform() : nullptr;
  const Quaternion aim = Quaternion::Euler(static_cast<float>(_recivedAim), 0.f, 0.f);
  if (pivot) pivot->SetLocalRotation(Quaternion::Lerp(pivot->localRotation(), aim, Fraction(PITCH_EASE)));

  // Measured from where the body stood before this step's glide. Past the snap distance the glide
  // is overruled, and position, yaw and pitch jump to the received values, as after a deploy far
  // away.
  if ((before - _recivedPos).sqrMagnitude() > snapDist * snapDist) {
    body.SetPosition(_recivedPos);
    body.SetRotation(Quaternion::Euler(0.f, static_cast<float>(_recivedRot), 0.f));
    if (pivot) pivot->SetLocalRotation(aim);
  }
}
