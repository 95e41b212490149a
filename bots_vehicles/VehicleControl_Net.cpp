// The vehicle's remote calls, its sync text, and its crew when it leaves play.
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleDamage.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkCalls.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"

// Receives the vehicle's remote calls and turns them into local state, and clears the crew when
// the vehicle is disabled. A sync text goes through SetData into the received fields, a gun aim
// into its seat's weapon, and a shot into LocalShoot, which opens the firing window. Aim and shot
// calls are ignored on the host for a bot it runs itself, because that gun is already driven
// there. The call table is built once and shared by all vehicles.
const CallTable& VehicleControl::networkCalls() const {
  static const auto calls = NetworkCalls<VehicleControl>()
                                .ClientRpc(1, "RpcAssignSeat", &VehicleControl::RpcAssignSeat)
                                .ClientRpc(2, "RpcSyncTransform", &VehicleControl::RpcSyncTransform)
                                .ClientRpc(3, "RpcSyncWeaponAim", &VehicleControl::RpcSyncWeaponAim)
                                .ClientRpc(4, "RpcShootWeapon", &VehicleControl::RpcShootWeapon)
                                .ClientRpc(5, "RpcFireAndExplode", &VehicleControl::RpcFireAndExplode)
                                .TargetRpc(6, "TargetVehicleState", &VehicleControl::TargetVehicleState);
  return calls;
}

// Only the player's own record is written here; the seat fields follow from the attach points in
// ResolveOccupants. On vehicle 17, seat 2 gives vehicle 17 and seat 2, while -1 gives vehicle 0
// and seat -1. A player unknown to this copy is skipped.
void VehicleControl::RpcAssignSeat(uint32_t playerID, int32_t seat) {
  PlayerControl* player = PlayersManager::GetPlayerById(playerID);
  PlayerVehicle* seating = player ? player->GetPlayerVehicle() : nullptr;
  if (!seating) return;
  seating->currentVehicleId = seat == -1 ? 0 : netId();
  seating->currentVehicleSeat = seat == -1 ? -1 : seat;
}

void VehicleControl::RpcSyncTransform(const std::string& vehData) { SetData(vehData); }

void VehicleControl::SetData(const std::string& vehData) {
  const std::optional<VehicleSyncState> state = VehicleSyncText::Read(vehData);
  if (!state) {
    Log::Warning("[VehicleControl] " + gameObject().name + " dropped a sync text that does not read: " + vehData);
    return;
  }
  // Nothing is stored until the whole text has been read, so the fields never mix values of two
  // texts.
  received_ = state;
  recivedPos = state->position;
  recivedRot = state->rotation;
  recivedVel = state->velocity;
  recivedThrust = state->thrust;
  recivedSteer = state->steer;
}

void VehicleControl::RpcSyncWeaponAim(int32_t seat, const std::string& aim) {
  // The index comes from a remote call and must be checked before it is used on the list.
  if (vehicleType != VehicleType::tank || seat < 0 || static_cast<size_t>(seat) >= vehicleSeats.size()) return;
  VehicleSeat& target = vehicleSeats[seat];
  if (HostsBotIn(target)) return;
  // An unreadable aim leaves the last good point in place, and the gun keeps following it.
  const std::optional<Vector3> point = VehicleSyncText::ReadAim(aim);
  if (!point) {
    Log::Warning("[VehicleControl] " + gameObject().name + " dropped a gun aim that does not read: " + aim);
    return;
  }
  target.weapon.recivedAimPos = *point;
}

void VehicleControl::RpcShootWeapon(int32_t seat) {
  if (vehicleType != VehicleType::tank || seat < 0 || static_cast<size_t>(seat) >= vehicleSeats.size()) return;
  const VehicleSeat& target = vehicleSeats[seat];
  if (!SeatManned(target) || HostsBotIn(target)) return;
  // The local player's gun has already fired this shot here; opening the window again could add
  // shots nobody pressed for.
  if (target.player && target.player.get() == PlayerControl::Local) return;
  LocalShoot(seat);
}

void VehicleControl::RpcFireAndExplode(bool catchFire) {
  if (VehicleDamage* damage = vehicleDamage.get()) damage->FireAndExplode(catchFire);
}

// Replaces the value without the 0 to 100 clamp of RepairVehicle, because damage may have left it
// negative.
void VehicleControl::TargetVehicleState(int32_t _health) { health = _health; }

void VehicleControl::OnDisable() {
  // The crew goes first, while the occupants are still children of the seats and can be found and
  // detached before the explosion.
  EjectSeats();
  if (VehicleDamage* damage = vehicleDamage.get()) damage->Explode();
  // The entry is removed only if it still points at this vehicle, so another one registered under
  // the same id keeps its place.
  if (VehiclesManager::GetVehicle(netId()) == this) VehiclesManager::UnregisterVehicle(netId());
}

void VehicleControl::EjectSeats() {
  if (vehicleType != VehicleType::tank) return;
  for (VehicleSeat& seat : vehicleSeats) {
    Transform* attach = seat.seat.get();
    if (!attach || attach->childCount() == 0) continue;
    // The occupant is taken from the attach point, not from the seat's player and bot, which may
    // date from the last ResolveOccupants.
    Object& occupant = attach->GetChild(0)->gameObject();
    if (PlayerControl* player = PlayersManager::GetPlayer(occupant.name)) {
      if (PlayerVehicle* seating = player->GetPlayerVehicle()) seating->LeaveWithVehicle();
      // Detaching frees the attach point, so SeatsTaken reports the seat empty at once. It also
      // takes the body out of the vehicle's hierarchy before the player is killed.
      occupant.transform().SetParent(nullptr);
      player->KillMe();
      player->SetPlayerColliders(true);
      seat.player = nullptr;
    } else if (NpcControl* bot = NpcManager::GetNpc(occupant.name)) {
      // A bot's seating record is cleared by hand here, where a player's is left to
      // LeaveWithVehicle.
      bot->currentVehicleId = 0;
      bot->currentVehicleSeat = -1;
      bot->currentVehicle = nullptr;
      occupant.transform().SetParent(nullptr);
      bot->KillMe();
      bot->SetNPCColliders(true);
      seat.npc = nullptr;
    }
  }
}
