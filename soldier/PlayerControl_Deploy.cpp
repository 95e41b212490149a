// The deploy: the host's check of a deploy request (with a tank for a tanker), the deploy
// sequence that every copy runs from the spawn data text, and the owner's search for a free
// spot.
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/RespawnRules.h"
#include "match/SpawnData.h"
#include "soldier/Gadget.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/Weapon.h"
#include "world/MapManager.h"

namespace {
// CmdRespawn tests a request on the host, RpcRespawn starts the routine on each copy, and Respawn
// carries it out over many frames. The target stays in spawnPos and spawnRot meanwhile. The
// owner's search may move spawnPos, so the soldier is placed only after it. ready, health and dead
// change in the closing steps, which keeps the soldier out of play until it stands at its spot or
// has a seat.
constexpr float CAMERA_FLIGHT = 1.5f;
constexpr float DEPLOY_WAIT = 1.5f;
constexpr float EYE_LIFT = 1.7f;
constexpr float RETRY_WAIT = 0.6f;
constexpr float RETRY_SHIFT = 2.f;
constexpr float TANK_LIFT = 5.f;
constexpr float FREE_SPOT_RADIUS = 1.f;

// The team base a team deploys at: 0 for "Red", 1 for any other.
const Transform* TeamBase(const MapManager& map, std::string_view team) {
  const size_t side = team == MapManager::RED_BASE ? 0 : 1;
  // A map without that base gives null, which both callers test before use.
  return side < map.spawnPoints.size() ? map.spawnPoints[side].get() : nullptr;
}
}  // namespace

bool PlayerControl::AtOwnSpawnPoint(Vector3 point) const {
  const MapManager* map = MapManager::Instance;
  // With no map, or while still in the lobby, no point counts as the side's own, so the deploy is
  // refused.
  if (!map || team == "Lobby") return false;
  if (const Transform* base = TeamBase(*map, team);
      base && RespawnRules::InSpawnArea(point, base->position(), base->right(),
                                        RespawnRules::BaseSpread(base->localScale().x)))
    return true;
  // A flag passes a fixed axis and no spread, while the base above takes both from its own
  // transform.
  for (const MapManager::Flag* flag : map->FlagsHeldBy(team))
    if (RespawnRules::InSpawnArea(point, flag->flagTransform->transform().position(), Vector3::right, 0.f)) return true;
  return false;
}

// Returns the end of the host's log sentence, or nothing when the deploy may go ahead. The first
// failing test names the reason. The test for missing data must stay ahead of the spawn point
// test, which dereferences it.
std::optional<std::string> PlayerControl::DeployRefusal(const std::optional<SpawnData>& data,
                                                        uint32_t vehicleType) const {
  if (ready || IsDeploying()) return "while in play";
  // The host and the owner each count this time down for themselves, so a small remainder on the
  // host is let through.
  if (respawnTimer > RESPAWN_SLACK) return "before its respawn time is over";
  if (!data) return "without a readable spawn point";
  if (vehicleType != 0 && myClass != ClassRole::tanker) return "in a tank, not being a tanker";
  if (!AtOwnSpawnPoint(data->position)) return "away from its side's spawn points";
  return std::nullopt;
}

void PlayerControl::CmdRespawn(const std::string& _spawnData, uint32_t _vehicleType) {
  const std::optional<SpawnData> data = SpawnData::Read(_spawnData);
  if (const std::optional<std::string> refusal = DeployRefusal(data, _vehicleType)) {
    Log::Warning("[Server][PlayerControl] " + name() + " asked to deploy " + *refusal + "; refused.");
    return;
  }
  ResetServerData();
  // Every copy reads the text the host checked, written afresh.
  const std::string checked = SpawnData::Write(data->position, data->eulerAngles);
  // Stays 0 when no tank was asked for, no match is running or the nation has none left. The
  // soldier then deploys on foot.
  uint32_t tank = 0;
  GameManager* match = GameManager::Instance;
  const NationID nation = team == "Red" ? NationID::GER : NationID::UK;
  // The requested type only says that a tank is wanted; the nation decides the model. It is
  // created 5 units above the checked point.
  if (_vehicleType != 0 && match && match->RemainingVehicleCount(nation) > 0)
    tank = match->SpawnVehicle(nation == NationID::GER ? VehicleModel::jagdpanther : VehicleModel::shermanFirefly,
                               data->position + Vector3::up * TANK_LIFT, data->eulerAngles, false);
  SendRpc(&PlayerControl::RpcRespawn, checked, tank);
}

void PlayerControl::RpcRespawn(const std::string& _spawnData, uint32_t _vehicle) {
  // Two routines at once would both write spawnPos and spawnRot, so only one may run.
  if (IsDeploying()) {
    Log::Warning("[" + name() + "] is deploying already; the second deploy is dropped.");
    return;
  }
  deployRoutine_ = StartRoutine(Respawn(_spawnData, _vehicle));
}

void PlayerControl::ShowHeldItem() {
  if (!playerCombat || !playerCombat->inventoryProp) return;
  const InventoryItem& held = *playerCombat->inventoryProp;
  if (const Weapon* weapon = held.weapon.get()) weapon->gameObject().SetActive(true);
  if (const Gadget* gadget = held.gadget.get()) gadget->gameObject().SetActive(true);
}

// The sphere has radius 1 and its centre 1 above the point, so it covers heights 0 to 2 over the
// spot. Only the three named layers make a spot taken; walls on other layers do not.
bool PlayerControl::SafeToDeploy(Vector3 deployPos) const {
  return !Physics::CheckSphere(deployPos + Vector3::up, FREE_SPOT_RADIUS,
                               LayerMask::GetMask({"Player", "RemotePlayer", "Body"}));
}

// The text is taken by value because the routine can outlive the call that started it, and a
// reference could then dangle.
Routine PlayerControl::Respawn(std::string spawnData, uint32_t vehicle) {
  const std::string objectName = name();
  Log::Info("[" + objectName + "] Respawning" +
            (vehicle != 0 ? " with vehicle(" + std::to_string(vehicle) + ")" : std::string("..")));
  const std::optional<SpawnData> data = SpawnData::Read(spawnData);
  // Leaving here changes nothing on the soldier: it stays out of play with its old state.
  if (!data) {
    Log::Warning("[" + objectName + "] invalid spawn point data..");
    co_return;
  }
  spawnPos = data->position;
  spawnRot = data->eulerAngles;
  gotHitFrom = nullptr;
  camShake = 0.f;
  PlayerHUD* hud = playerHUD.get();
  if (hud) hud->SetBlackScreen(0.f);
  SetChoosenSpawnPos(Vector3::zero, Vector3::zero);

  if (spawnPos != Vector3::zero) {
    // The scene camera flies from the overview toward the spot and past it.
    const GameLibrary* library = GameLibrary::Instance;
    const Vector3 overview = library ? library->sceneCamPos : Vector3::zero;
    sceneCamPos = spawnPos + Vector3::up * EYE_LIFT;
    // The camera looks along the line from the overview to the spot. From an overview at (0, 100,
    // 0) to a spot at (100, 0, 0) it faces +x and 45 degrees down.
    sceneCamRot = Quaternion::LookRotation(spawnPos - overview).eulerAngles();
    co_await Wait(CAMERA_FLIGHT);
  }
  sceneCamRotInt = 0.f;
  if (spawnPos != Vector3::zero) sceneCamRot = spawnRot;

  const bool owner = isOwned();
  if (owner && vehicle != 0) {
    // A tanker's screen goes black while it climbs in.
    while (hud && hud->BlackScreen() < 1.f) {
      // Starting from 0, the fade lasts 1 / FADE_SPEED seconds of game time. Without a HUD the
      // loop ends at once.
      hud->SetBlackScreen(hud->BlackScreen() + PlayerHUD::FADE_SPEED * Time::deltaTime);
      co_await NextFrame();
    }
  } else {
    // The other copies wait here as well, even for a tanker, but only the owner goes on to search.
    co_await Wait(DEPLOY_WAIT);
    if (owner) {
      // Awaited by name: this compiler destroys some temporaries of a co_await twice.
      Routine search = FindFreeSpot();
      co_await search;
    }
  }

  if (owner) {
    // FindFreeSpot skips its test while this is true, so it is cleared here to make the next
    // deploy check its spot afresh.
    safeToDeploy = false;
    if (GameManager* match = GameManager::Instance) match->SetDeployButton(true);
    if (playerCombat && playerHUD) {
      playerCombat->InitializeInventory();
      playerCombat->SelectInventory(0);
      if (Button* grenades = playerHUD->grenadeButton.get()) grenades->interactable = true;
    }
    if (PlayerHUD* shown = playerHUD.get()) shown->FlashHealth();
  }
  transform().SetEulerAngles(spawnRot);
  // Placed before the wait for the tank, so a soldier whose tank never comes is already at its
  // spot.
  PlaceAt(spawnPos);
  bool seated = false;
  if (vehicle != 0) {
    // Off before the soldier takes its seat. Here only the branch for deploying on foot turns them
    // on again.
    SetPlayerColliders(false);
    Routine wait = WaitForTank(vehicle, seated);
    co_await wait;
    if (!seated) Log::Warning("[" + objectName + "] its tank never came; deploying on foot.");
  }
  if (!seated) {
    SetPlayerColliders(true);
    ShowHeldItem();
  }

  ready = true;
  // Every copy starts from the spawn point, not gliding from where it died.
  if (PlayerNetTransform* sync = _netTransform.get()) sync->_recivedPos = spawnPos;
  // Cleared only now, after the last use of spawnPos as the starting point.
  spawnPos = spawnRot = Vector3::zero;
  // The look starts level and turned as the soldier was just placed, not where it pointed before
  // death.
  _lookDir = Vector2(0.f, transform().eulerAngles().y);
  health = 100;
  // Cleared only once health is full, because Update starts Death whenever health is 0 or less and
  // dead is false.
  dead = false;
  // Up from the death pose into plain locomotion.
  ResetAnimator();
}

// The tank may not be known here in the first frames, so the lookup is repeated each frame. If the
// time runs out, seated stays false and the caller puts the soldier on foot. seated is a reference
// into the caller's routine, which must outlive this one.
Routine PlayerControl::WaitForTank(uint32_t vehicle, bool& seated) {
  const double giveUpAt = Time::timeAsDouble + TANK_WAIT;
  while (!seated && Time::timeAsDouble < giveUpAt) {
    if (VehiclesManager::GetVehicle(vehicle) && playerVehicle) {
      playerVehicle->currentVehicleId = vehicle;
      playerVehicle->currentVehicleSeat = 0;
      seated = true;
    } else {
      co_await NextFrame();
    }
  }
}

Routine PlayerControl::FindFreeSpot() {
  for (int tries = 1;; ++tries) {
    if (!safeToDeploy) safeToDeploy = SafeToDeploy(spawnPos);
    if (safeToDeploy) {
      co_await NextFrame();
      co_return;
    }
    // The last try does not wait. If the limit were 3, a crowded spot would be tested three times
    // with two waits, 1.2 seconds in all, before falling back to the base. Without a base the last
    // shifted position stands.
    if (tries >= FREE_SPOT_TRIES) {
      const MapManager* map = MapManager::Instance;
      if (const Transform* base = map ? TeamBase(*map, team) : nullptr) spawnPos = base->position();
      Log::Info("[playerControl] no free spot found; deploying at the team base.");
      co_return;
    }
    co_await Wait(RETRY_WAIT);
    Log::Info("[playerControl] not safe to deploy switching position..");
    // Each shift starts from the last position, not the original one, so three shifts can add up
    // to 6 units on an axis. The height is kept.
    spawnPos.x += RETRY_SHIFT * Random::Range(-1.f, 1.f);
    spawnPos.z += RETRY_SHIFT * Random::Range(-1.f, 1.f);
  }
}
