#include "bots_vehicles/VehicleControl.h"

#include <algorithm>
#include <cstdlib>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleSeatRules.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

std::vector<VehicleControl::VehicleSeat>* VehicleControl::GetVehicleSeats() {
  return vehicleType == VehicleType::tank ? &vehicleSeats : nullptr;
}

const std::vector<VehicleControl::VehicleSeat>* VehicleControl::GetVehicleSeats() const {
  return vehicleType == VehicleType::tank ? &vehicleSeats : nullptr;
}

int VehicleControl::GetSeatCount() const {
  const auto* seats = GetVehicleSeats();
  return seats ? static_cast<int>(seats->size()) : 0;
}

int VehicleControl::GetEmptySeatID(bool excludeDriver) const {
  return VehicleSeatRules::EmptySeatID(SeatsTaken(), excludeDriver);
}

bool VehicleControl::IsEmptySeat(int id) const { return VehicleSeatRules::IsEmptySeat(SeatsTaken(), id); }

std::string VehicleControl::GetVehicleTeam() const {
  const PlayerControl* player = myDriver.get();
  const NpcControl* npc = myNpcDriver.get();
  return VehicleSeatRules::VehicleTeam(player ? &player->team : nullptr, npc ? &npc->team : nullptr);
}

const VehicleControl::VehicleLocalPlayer* VehicleControl::VehLocalPlayer() const {
  return vehicleLocalPlayer ? &*vehicleLocalPlayer : nullptr;
}

void VehicleControl::RepairVehicle(int amount) {
  // Widened so that the magnitude of the lowest integer does not overflow.
  const int64_t raised = static_cast<int64_t>(health) + std::llabs(static_cast<int64_t>(amount));
  health = static_cast<int32_t>(std::clamp<int64_t>(raised, 0, 100));
  gettingRepaired = 1.f;
}

void VehicleControl::ResolveOccupants() {
  isPlayer = false;
  myDriver = nullptr;
  myNpcDriver = nullptr;
  vehicleLocalPlayer.reset();
  if (vehicleType != VehicleType::tank) return;
  // With no bot registered, a seat's bot is not looked up and keeps its last value.
  const bool anyBot = NpcManager::npcs.size() > 0;
  for (size_t i = 0; i < vehicleSeats.size(); ++i) {
    VehicleSeat& seat = vehicleSeats[i];
    seat.seatID = static_cast<int32_t>(i);
    Transform* attach = seat.seat.get();
    if (!attach || attach->childCount() == 0) {
      seat.player = nullptr;
      seat.npc = nullptr;
      continue;
    }
    const std::string& key = attach->GetChild(0)->gameObject().name;
    seat.player = PlayersManager::GetPlayer(key);
    if (anyBot) seat.npc = NpcManager::GetNpc(key);
    if (i == 0) {
      myDriver = seat.player;
      isPlayer = myDriver && myDriver.get() == PlayerControl::Local;
      if (anyBot) myNpcDriver = seat.npc;
    }
    if (seat.player && seat.player.get() == PlayerControl::Local)
      vehicleLocalPlayer = VehicleLocalPlayer{seat.player, seat.seatID, &seat};
  }
}

std::vector<bool> VehicleControl::SeatsTaken() const {
  std::vector<bool> taken;
  if (const auto* seats = GetVehicleSeats())
    for (const VehicleSeat& seat : *seats) taken.push_back(!seat.seat || seat.seat->childCount() > 0);
  return taken;
}

void VehicleControl::OnStartClient() { VehiclesManager::RegisterVehicle(netId(), this); }

void VehicleControl::Update() { ResolveOccupants(); }

void VehicleControl::OnDisable() {
  if (VehiclesManager::GetVehicle(netId()) == this) VehiclesManager::UnregisterVehicle(netId());
}
