// The vehicle's seat and motion queries, its repair, and who sits where.
#include "bots_vehicles/VehicleControl.h"

#include <algorithm>
#include <cstdlib>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/VehicleSeatRules.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"

// Answers who sits in a tank, how it moves and which copy simulates it, and keeps the occupant
// records those answers rest on. ResolveOccupants walks the attach points, rewrites the occupants
// of the seats and the driver fields, and hands each manned seat to RunSeat for its gun and
// interior. The free-seat queries go through SeatsTaken, which reads the attach points at the
// moment of the call, while the team and driver checks use the records of the last
// ResolveOccupants. The two can therefore disagree for part of a frame after someone sits down or
// leaves.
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

// A seat without an attach point is not counted as empty, so the result equals GetSeatCount only
// when every seat has a free attach point.
int VehicleControl::GetEmptySeatCount() const {
  const std::vector<bool> taken = SeatsTaken();
  return static_cast<int>(std::count(taken.begin(), taken.end(), false));
}

int VehicleControl::GetEmptySeatID(bool excludeDriver) const {
  return VehicleSeatRules::EmptySeatID(SeatsTaken(), excludeDriver);
}

bool VehicleControl::IsEmptySeat(int id) const { return VehicleSeatRules::IsEmptySeat(SeatsTaken(), id); }

// Gunners do not count: a tank with only a gunner aboard answers as one without a driver.
std::string VehicleControl::GetVehicleTeam() const {
  const PlayerControl* player = myDriver.get();
  const NpcControl* npc = myNpcDriver.get();
  return VehicleSeatRules::VehicleTeam(player ? &player->team : nullptr, npc ? &npc->team : nullptr);
}

bool VehicleControl::IsOnlyServer() const {
  const auto* seats = GetVehicleSeats();
  return NetworkServer::active() && seats && !seats->empty() && IsEmptySeat(0);
}

// IsOnlyServer covers just the empty driver's seat; a bot driver needs its own test because its
// seat counts as taken.
bool VehicleControl::Simulates() const {
  if (vehicleType != VehicleType::tank) return false;
  const NpcControl* botDriver = myNpcDriver.get();
  return isPlayer || IsOnlyServer() || (botDriver && botDriver->imServer);
}

const VehicleControl::VehicleLocalPlayer* VehicleControl::VehLocalPlayer() const {
  return vehicleLocalPlayer ? &*vehicleLocalPlayer : nullptr;
}

Rigidbody* VehicleControl::GetRigidbody() const {
  return vehicleType == VehicleType::tank ? gameObject().GetComponent<Rigidbody>() : nullptr;
}

Vector3 VehicleControl::GetRigidbodyVelocity() const {
  const Rigidbody* body = GetRigidbody();
  return body ? body->velocity() : Vector3::zero;
}

Vector3 VehicleControl::GetRigidbodyRelVelocity() const {
  return GetRigidbody() ? transform().InverseTransformDirection(GetRigidbodyVelocity()) : Vector3::zero;
}

float VehicleControl::GetRigidbodyVelocityMag() const { return GetRigidbodyVelocity().magnitude(); }

Vector3 VehicleControl::GetRigidbodyRelAngVelocity() const {
  const Rigidbody* body = GetRigidbody();
  return body ? transform().InverseTransformDirection(body->angularVelocity()) : Vector3::zero;
}

void VehicleControl::RepairVehicle(int amount) {
  // Widened so that the magnitude of the lowest integer does not overflow.
  const int64_t raised = static_cast<int64_t>(health) + std::llabs(static_cast<int64_t>(amount));
  // Health 90 with an amount of 25 ends at 100, not 115; health -30 with 50 ends at 20.
  health = static_cast<int32_t>(std::clamp<int64_t>(raised, 0, 100));
  // Set for every amount, 0 included; RunSeat then holds the guns until SlowUpdate has counted it
  // back to 0.
  gettingRepaired = 1.f;
  if (amount <= 0 || vehicleType != VehicleType::tank) return;
  for (const VehicleSeat& seat : vehicleSeats)
    if (PlayerHUD* hud = seat.player ? seat.player->GetPlayerHud() : nullptr) hud->FlashHealth();
}

float VehicleControl::GetTopSpeed() const {
  const TankControl* tank = vehicleType == VehicleType::tank ? tankControl.get() : nullptr;
  return tank ? tank->topSpeed : 0.f;
}

float VehicleControl::GetThrust() const {
  const TankControl* tank = vehicleType == VehicleType::tank ? tankControl.get() : nullptr;
  return tank ? tank->GetThrust() : 0.f;
}

float VehicleControl::GetSteer() const {
  const TankControl* tank = vehicleType == VehicleType::tank ? tankControl.get() : nullptr;
  return tank ? tank->GetSteer() : 0.f;
}

void VehicleControl::LocalShoot(int seatID) {
  if (vehicleType != VehicleType::tank || seatID < 0 || static_cast<size_t>(seatID) >= vehicleSeats.size()) return;
  VehicleSeat& seat = vehicleSeats[seatID];
  if (seat.weapon.overheated) return;
  // The window is set, not added to, so repeated presses or echoes renew it and cannot pile up. A
  // seat with neither player nor bot leaves it as it was.
  if (const PlayerControl* occupant = seat.player.get())
    seat.weapon.isFiring = occupant == PlayerControl::Local ? LOCAL_TRIGGER : REMOTE_TRIGGER;
  else if (seat.npc)
    seat.weapon.isFiring = REMOTE_TRIGGER;
}

void VehicleControl::ResolveOccupants() {
  // The driver fields are cleared before the walk, so a driver's seat that has emptied leaves no
  // old driver behind.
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
      // A seat that has just emptied lets its gun's loop end.
      const bool emptied = SeatManned(seat);
      seat.player = nullptr;
      seat.npc = nullptr;
      if (emptied) WeaponSound(seat, false);
      continue;
    }
    // The same key is tried in both registries. While bots are registered, a child known to
    // neither leaves the seat unmanned, so its gun does not run, yet SeatsTaken still counts the
    // seat as taken.
    const std::string& key = attach->GetChild(0)->gameObject().name;
    seat.player = PlayersManager::GetPlayer(key);
    if (anyBot) seat.npc = NpcManager::GetNpc(key);
    // Seat 0 is walked first, so the driver is known before RunSeat is called for any seat.
    if (i == 0) {
      myDriver = seat.player;
      isPlayer = myDriver && myDriver.get() == PlayerControl::Local;
      if (anyBot) myNpcDriver = seat.npc;
    }
    if (!SeatManned(seat)) continue;
    RunSeat(seat);
    if (seat.player && seat.player.get() == PlayerControl::Local)
      vehicleLocalPlayer = VehicleLocalPlayer{seat.player, seat.seatID, &seat};
  }
}

void VehicleControl::RunSeat(VehicleSeat& seat) {
  // The exact comparison works because SlowUpdate clamps the value at 0. During a repair the gun's
  // timers stand still too. Shooting comes before aiming, so a shot leaves in the direction the
  // gun had before this frame's turn.
  if (seat.weapon.weaponTransform && gettingRepaired == 0.f) {
    WeaponShootLogic(seat);
    WeaponAimLogic(seat);
  }
  if (seat.player && seat.player.get() == PlayerControl::Local) InteriorLogic(seat);
}

bool VehicleControl::SeatManned(const VehicleSeat& seat) const { return seat.player || seat.npc; }

bool VehicleControl::HostsBotIn(const VehicleSeat& seat) const {
  const NpcControl* bot = seat.npc.get();
  return bot && bot->imServer;
}

// One entry per seat, in seat order. Three seats with only the middle one occupied give false,
// true, false: two are empty, and the lowest free seat is 0, or 2 without the driver's.
std::vector<bool> VehicleControl::SeatsTaken() const {
  std::vector<bool> taken;
  if (const auto* seats = GetVehicleSeats())
    for (const VehicleSeat& seat : *seats) taken.push_back(!seat.seat || seat.seat->childCount() > 0);
  return taken;
}
