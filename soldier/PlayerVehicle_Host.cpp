// The seat's messages: the host's seating rules, its relays of the seated soldier's texts
// and shots (only from the soldier who holds that seat), and the repair.
#include "bots_vehicles/VehicleRules.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkCalls.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/PlayerVehicleRules.h"
#include "world/MapManager.h"

namespace {
constexpr int HEAL_MIN = 22;
constexpr int HEAL_MAX = 34;

// A driver's position that the host may pass on: near the play area, when there is one yet.
bool Believable(const VehicleSyncState& state) {
  const MapManager* map = MapManager::Instance;
  if (!map || map->playgroundBounds.size() == Vector3::zero) return true;
  return VehicleRules::NearPlayArea(map->playgroundBounds, state.position);
}

// Counts one relay; false when the sender is over its rate, logged once a window.
bool Admit(std::optional<RateWindow>& window, int limit, const std::string& what, const std::string& who) {
  // Made at the first message, since the limit comes from the sync rate of the vehicle being
  // driven.
  if (!window) window.emplace(limit, 1.0);
  const RateWindow::Verdict verdict = window->Count(Time::realtimeAsDouble);
  // Only the first drop of a window is logged, so a flood of messages does not become a flood of
  // log lines.
  if (verdict == RateWindow::Verdict::dropFirst)
    Log::Warning("[PlayerVehicle] " + who + " sends " + what + " too fast; dropped.");
  return verdict == RateWindow::Verdict::accept;
}
}  // namespace

const CallTable& PlayerVehicle::networkCalls() const {
  // Built once and shared by all players' seats; each call has a number of its own.
  static const auto calls = NetworkCalls<PlayerVehicle>()
                                .Command(1, "CmdGetInOutVehicle", &PlayerVehicle::CmdGetInOutVehicle)
                                .Command(2, "CmdSwitchGunner", &PlayerVehicle::CmdSwitchGunner)
                                .Command(3, "CmdSyncTransform", &PlayerVehicle::CmdSyncTransform)
                                .Command(4, "CmdSyncWeaponAim", &PlayerVehicle::CmdSyncWeaponAim)
                                .Command(5, "CmdVehicleShoot", &PlayerVehicle::CmdVehicleShoot)
                                .Command(6, "CmdVehicleRepair", &PlayerVehicle::CmdVehicleRepair)
                                .ClientRpc(7, "RpcVehicleRepair", &PlayerVehicle::RpcVehicleRepair);
  return calls;
}

// Compares the message with the host's own record of the seat. The test for 0 matters: a soldier
// who has not boarded yet has id 0 and seat 0, and would otherwise pass as the driver of vehicle
// 0.
bool PlayerVehicle::Holds(uint32_t vehicleId, int seat) const {
  return vehicleId != 0 && currentVehicleId == vehicleId && currentVehicleSeat == seat;
}

// One command serves both ways, and the host's assignment decides which. Nothing is assigned here:
// the vehicle announces the seat to the copies. The health test covers boarding only, so a dead
// soldier can still be taken out.
void PlayerVehicle::CmdGetInOutVehicle() {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  if (currentVehicleId == 0) {
    // A dead soldier boards nothing.
    if (player->Health() <= 0) return;
    // Only the closest vehicle is considered; if it is refused, no other one is tried.
    VehicleControl* vehicle = GameUtility::GetClosestVehicle(player->transform().position());
    if (!vehicle) return;
    const float distance = Vector3::Distance(vehicle->transform().position(), player->transform().position());
    switch (PlayerVehicleRules::CheckEntry(distance, vehicle->health, vehicle->vehicleModel, player->team)) {
      case PlayerVehicleRules::Entry::enemy:
        Log::Info("[PlayerVehicle] " + player->_playerID + " tried to enter enemy team.");
        return;
      case PlayerVehicleRules::Entry::allowed:
        break;
      default:
        return;
    }
    // A negative id means there is no seat to give, and the soldier stays on foot.
    const int seat = vehicle->GetEmptySeatID(player->myClass != ClassRole::tanker);
    if (seat >= 0) vehicle->SendRpc(&VehicleControl::RpcAssignSeat, player->netId(), int32_t{seat});
    return;
  }
  // Seat -1 tells the copies that the soldier leaves. This needs the host's own copy to be
  // attached; until the seat routine has done that, the request has no effect.
  if (VehicleControl* vehicle = currentVehicle.get())
    vehicle->SendRpc(&VehicleControl::RpcAssignSeat, player->netId(), int32_t{-1});
}

void PlayerVehicle::CmdSwitchGunner() {
  PlayerControl* player = playerControl.get();
  VehicleControl* vehicle = currentVehicle.get();
  const auto* seats = vehicle ? vehicle->GetVehicleSeats() : nullptr;
  if (!player || !seats || seats->empty()) return;
  int target = -1;
  // The driver moves only to seat 1, and only if it has a gun; anyone else gets whichever seat
  // GetEmptySeatID offers.
  if (currentVehicleSeat == 0) {
    if (seats->size() > 1 && (*seats)[1].weapon.weaponTransform) target = 1;
  } else if (currentVehicleSeat > 0) {
    target = vehicle->GetEmptySeatID(player->myClass != ClassRole::tanker);
  }
  // The driver's target was picked without asking whether someone sits there, so it is checked
  // here.
  if (target >= 0 && vehicle->IsEmptySeat(target))
    vehicle->SendRpc(&VehicleControl::RpcAssignSeat, player->netId(), int32_t{target});
}

void PlayerVehicle::CmdSyncTransform(uint32_t _vehicleId, const std::string& _data) {
  VehicleControl* vehicle = VehiclesManager::GetVehicle(_vehicleId);
  if (!vehicle || !Holds(_vehicleId, 0)) return;
  // Counted before the text is read, so refused texts use up the allowance as well and their
  // warnings stay within the same rate.
  if (!Admit(syncRelays_, VehicleRules::RelayLimit(vehicle->transformSyncRate), "tank states", name())) return;
  const std::optional<VehicleSyncState> state = VehicleSyncText::Read(_data);
  if (!state || !Believable(*state)) {
    Log::Warning("[PlayerVehicle] " + name() + " sent a tank state that is refused: " + _data);
    return;
  }
  // The text is passed on as it came; the state read from it serves only for the check.
  vehicle->SendRpc(&VehicleControl::RpcSyncTransform, _data);
}

void PlayerVehicle::CmdSyncWeaponAim(uint32_t _vehicleId, int32_t _seat, const std::string& _aim) {
  VehicleControl* vehicle = VehiclesManager::GetVehicle(_vehicleId);
  if (!vehicle || !Holds(_vehicleId, _seat)) return;
  // Has a window apart from the tank states, so a driver who sends both does not spend one
  // allowance on the other.
  if (!Admit(aimRelays_, VehicleRules::RelayLimit(vehicle->transformSyncRate), "gun aims", name())) return;
  if (!VehicleSyncText::ReadAim(_aim)) {
    Log::Warning("[PlayerVehicle] " + name() + " sent a gun aim that is refused: " + _aim);
    return;
  }
  vehicle->SendRpc(&VehicleControl::RpcSyncWeaponAim, _seat, _aim);
}

void PlayerVehicle::CmdVehicleShoot(uint32_t _vehicleId, int32_t _seat) {
  VehicleControl* vehicle = VehiclesManager::GetVehicle(_vehicleId);
  if (vehicle && Holds(_vehicleId, _seat)) vehicle->SendRpc(&VehicleControl::RpcShootWeapon, _seat);
}

void PlayerVehicle::CmdVehicleRepair(uint32_t _vehicleId, bool _repairing) {
  VehicleControl* vehicle = VehiclesManager::GetVehicle(_vehicleId);
  // A stop is accepted from any seat of this vehicle, because the owner also sends it after moving
  // away from the driver's seat.
  if (!vehicle || currentVehicleId != _vehicleId) return;
  if (_repairing) {
    if (!Holds(_vehicleId, 0) || vehicle->health >= 100) return;
    const double now = Time::realtimeAsDouble;
    // Each accepted request is worth a full second, so this gap bounds the speed of a repair. With
    // requests half a second apart the count goes 1, 1.5, 2 and reaches 6 at the eleventh, five
    // seconds after the first. A refused request does not restart the gap.
    if (lastRepairRequest_ && now - *lastRepairRequest_ < PlayerVehicleRules::REPAIR_REQUEST_GAP) return;
    lastRepairRequest_ = now;
  }
  const PlayerVehicleRules::RepairStep step = PlayerVehicleRules::Repair(repairServerTimer, _repairing);
  repairServerTimer = step.timer;
  // The host draws the healing so that every copy adds the same amount. It travels with each
  // announcement but counts only in the one that completes the repair.
  SendRpc(&PlayerVehicle::RpcVehicleRepair, _vehicleId, int32_t{step.tenths},
          int32_t{Random::RangeInclusive(HEAL_MIN, HEAL_MAX)});
}

// 35 tenths show as 3.5 seconds and heal nothing; 60 or more clear the progress and heal by
// _health. The progress is stored even if this copy does not find the vehicle.
void PlayerVehicle::RpcVehicleRepair(uint32_t _vehicleId, int32_t _timer, int32_t _health) {
  const bool done = _timer >= PlayerVehicleRules::REPAIR_TENTHS;
  repairRecivedTimer = done ? 0.f : static_cast<float>(_timer) / 10.f;
  if (VehicleControl* vehicle = VehiclesManager::GetVehicle(_vehicleId)) vehicle->RepairVehicle(done ? _health : 0);
}
