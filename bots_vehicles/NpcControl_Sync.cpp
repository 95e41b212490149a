// A bot's state between the host and its copies: the host's sync check and text, every
// copy's reading of it, the physics step that smooths a copy toward it, and the catch-up of
// a joining client.
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcRules.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "world/TerrainManager.h"

namespace {
constexpr float FOLLOW_GAIN = 12.f;
constexpr float JUMP_DISTANCE_SQR = 64.f;
constexpr float JUMP_SPEED = 4.f;
constexpr float DEAD_TURN_SPEED_SQR = 16.f;

Vector3 Horizontal(Vector3 v) { return Vector3(v.x, 0.f, v.z); }

// The ground a joiner is still building has nothing to stand on yet: its first shape is baked
// before the map's heights are read, so until the map is done a body let go there would land
// on ground that the real heights then raise over it.
bool GroundStands() {
  const PlayerControl* local = PlayerControl::Local;
  const TerrainManager* terrain = TerrainManager::Instance;
  return local && local->doneLoadingMap && terrain && terrain->terrainMesh && terrain->terrainMesh->vertexCount() > 0 &&
         !terrain->isBakingMeshCollision;
}
}  // namespace

const std::string& NpcControl::BuildSyncString() {
  const float aim = weaponCam ? weaponCam->localEulerAngles().x : 0.f;
  NpcRules::WriteSync(syncString, transform().position(), transform().eulerAngles().y, aim, team, currentVehicleId,
                      currentVehicleSeat, running, crouch);
  return syncString;
}

void NpcControl::SyncCheck() {
  syncTimer = Mathf::MoveTowards(syncTimer, 0.f, Time::deltaTime);
  if (syncTimer > 0.f) return;
  const GameManager* match = GameManager::Instance;
  syncTimer = NpcRules::SyncInterval(IsInVehicle(), match ? std::optional(match->transformSyncRate) : std::nullopt);
  if (!NpcRules::SyncChanged(transform().position(), transform().eulerAngles().y, _recivedPos, _recivedRot)) return;
  SendRpc(&NpcControl::RpcSyncTransform, BuildSyncString());
}

void NpcControl::RpcSyncTransform(const std::string& _data) {
  const std::optional<NpcRules::SyncState> state = NpcRules::ReadSync(_data);
  if (!state) {
    Log::Warning("[NpcControl] " + gameObject().name + " refused a state it cannot read");
    return;
  }
  _recivedPos = state->position;
  _recivedRot = static_cast<float>(state->yaw);
  _recivedAim = static_cast<float>(state->aim);
  crouch = state->crouch;
  // The host keeps its own team, seat and running; its text serves only its next check.
  if (imServer) return;
  currentVehicleId = state->vehicleId;
  currentVehicleSeat = state->seat;
  running = state->running;
  if (state->team != team) {
    team = state->team;
    if (const GameManager* match = GameManager::Instance)
      if (Image* image = labelImg.get()) image->color = team == "Blue" ? match->blueColor : match->redColor;
  }
}

void NpcControl::SendStateTo(NetworkConnection& joiner) {
  SendRpcTo(&joiner, &NpcControl::RpcSyncTransform, BuildSyncString());
  if (health < FULL_HEALTH) SendRpcTo(&joiner, &NpcControl::RpcUpdateHealth, static_cast<int32_t>(health), uint8_t{0});
}

void NpcControl::SnapToReceived() {
  Rigidbody* body = myRigid.get();
  if (!body || NpcRules::IsZero(_recivedPos)) return;
  body->SetPosition(_recivedPos);
  body->SetRotation(Quaternion::Euler(0.f, _recivedRot, 0.f));
}

void NpcControl::FixedUpdate() {
  const float step = Time::fixedDeltaTime;
  Rigidbody* body = myRigid.get();
  if (body) myRigidVel = body->velocity();
  UpdateStuck(step);
  if (!body) return;
  if (health <= 0) {
    if (!NpcRules::IsZero(Horizontal(myRigidVel)) && myRigidVel.sqrMagnitude() > DEAD_TURN_SPEED_SQR)
      TurnWithVelocity(step, 3.f);
    return;
  }
  if (imServer)
    Move(step);
  else
    Smooth(step);
}

void NpcControl::TurnWithVelocity(float step, float rate) {
  Rigidbody& body = *myRigid;
  body.SetRotation(NpcRules::Blend(body.rotation(), Quaternion::LookRotation(Horizontal(myRigidVel)), step * rate));
}

void NpcControl::Smooth(float step) {
  Rigidbody& body = *myRigid;
  // Held where the host has it until this peer's ground stands, so that it never falls
  // through a map still being built.
  const bool ground = GroundStands();
  if (heldForGround_ == ground) {
    heldForGround_ = !ground;
    body.SetIsKinematic(heldForGround_);
  }
  if (NpcRules::IsZero(_recivedPos)) return;
  if (!ground) {
    body.SetPosition(_recivedPos);
    return;
  }
  const Vector3 d = _recivedPos - body.position();
  const Vector3 velocity = body.velocity();
  body.SetVelocity(velocity + (d * FOLLOW_GAIN - velocity) * Mathf::Clamp01(step));
  const Quaternion yaw = Quaternion::Euler(0.f, _recivedRot, 0.f);
  const Vector3 ahead = Horizontal(myRigidVel);
  const Quaternion facing = !running || NpcRules::IsZero(ahead) ? yaw : Quaternion::LookRotation(ahead);
  body.SetRotation(NpcRules::Blend(body.rotation(), facing, step * 6.f));
  const Quaternion aim = Quaternion::Euler(_recivedAim, 0.f, 0.f);
  if (Transform* pivot = weaponCam.get()) pivot->SetLocalRotation(NpcRules::Blend(pivot->localRotation(), aim, step * 10.f));
  if (d.sqrMagnitude() <= JUMP_DISTANCE_SQR) return;
  body.SetPosition(_recivedPos);
  body.SetRotation(yaw);
  if (Transform* pivot = weaponCam.get()) pivot->SetLocalRotation(aim);
  body.SetVelocity(NpcRules::Normalized(d) * JUMP_SPEED);
}
