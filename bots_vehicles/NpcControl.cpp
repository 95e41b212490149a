#include "bots_vehicles/NpcControl.h"

#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Object.h"
#include "match/GameManager.h"
#include "match/Minimap.h"

namespace {
// The bots' test for a zero vector.
constexpr float ZERO_SQR_LENGTH = 1e-10f;
// Until the first slow step measures it: far enough for the slow cadence.
constexpr float INITIAL_CAMERA_DISTANCE = 100.f;
// A new bot shows on the minimap this long after it starts.
constexpr float MINIMAP_DELAY = 3.f;
}  // namespace

void NpcControl::SetupNPC() {
  if (setUp_) return;
  setUp_ = true;
  localCamDist = INITIAL_CAMERA_DISTANCE;
  imServer = isServer();
  Invoke(
      "RegisterOnMap",
      [this] {
        if (const GameManager* match = GameManager::Instance)
          if (Minimap* minimap = match->minimap.get()) minimap->RegisterOnMap(transform());
      },
      MINIMAP_DELAY);
}

void NpcControl::GotHitFrom(const Vector3& _hitPos) {
  if (_hitPos.sqrMagnitude() >= ZERO_SQR_LENGTH) gotHitFrom = _hitPos;
}

bool NpcControl::IsInVehicle() const { return static_cast<bool>(currentVehicle); }

bool NpcControl::ShouldHideCharacter() const {
  const VehicleControl* vehicle = currentVehicle.get();
  if (!vehicle || currentVehicleSeat == -1) return false;
  const auto* seats = vehicle->GetVehicleSeats();
  if (!seats || currentVehicleSeat < 0 || static_cast<size_t>(currentVehicleSeat) >= seats->size()) return false;
  return (*seats)[currentVehicleSeat].hideCharacterModel;
}

void NpcControl::OnStartClient() {
  NpcManager::RegisterNpc(std::to_string(netId()), this);
  SetupNPC();
}

void NpcControl::Start() { SetupNPC(); }

void NpcControl::OnDisable() {
  if (const GameManager* match = GameManager::Instance)
    if (Minimap* minimap = match->minimap.get()) minimap->UnregisterOnMap(transform());
  // A copy whose registration was refused leaves the entry under its key alone.
  const std::string key = gameObject().name;
  if (NpcManager::GetNpc(key) == this) NpcManager::UnregisterNpc(key);
}
