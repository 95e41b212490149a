#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/RateWindow.h"
#include "soldier/PlayerCallOuts.h"

class PlayerControl;

// The vehicle seat of a player object. The owner asks the host to board the nearest friendly
// tank, to leave it or to move to another seat; the host picks the seat and announces it
// through the vehicle, and every copy then attaches the soldier to it (behind a black fade on
// the owner). While seated the owner's device shows one of three views, fires the seat's gun,
// repairs from the driver's seat, and sends the tank's state and the gun's aim through the
// host, which relays them only from the soldier who holds that seat.
class PlayerVehicle : public NetworkBehaviour {
 public:
  Ref<PlayerControl> playerControl;
  // The vehicle the seat sequence attached the soldier to.
  Ref<VehicleControl> currentVehicle;
  // The host's assignment: the vehicle's network id (0 none) and the seat (-1 after leaving).
  uint32_t currentVehicleId = 0;
  int currentVehicleSeat = 0;
  // The seat the soldier is attached to; -1 after leaving.
  int lastVehicleSeat = 0;
  // Request throttle in seconds.
  float askVehTimer = 0.f;
  // Host: the driver's repair progress in seconds.
  float repairServerTimer = 0.f;
  // Every copy: the repair progress as last announced.
  float repairRecivedTimer = 0.f;
  // The owner holds the repair button.
  bool repairing = false;
  RoutineHandle vehicleCoroutine;
  VehicleView curVehicleView = VehicleView::interior;

  // Leaving puts the soldier down near a point this far above the vehicle.
  static constexpr float SAFE_SPOT_HEIGHT = 6.f;
  static constexpr float SAFE_SPOT_RADIUS = 5.f;
  static constexpr float FADE_SPEED = 6.f;
  // The far view orbits a point this high above the vehicle, from this far away.
  static constexpr float ORBIT_HEIGHT = 4.f;
  static constexpr float ORBIT_DISTANCE = 10.f;
  static constexpr float FAR_PITCH_MIN = -30.f;
  static constexpr float FAR_PITCH_MAX = 15.f;
  static constexpr float SEAT_CAMERA_RATE = 30.f;
  static constexpr float NO_SEAT_FOV = 40.f;

  bool IsInVehicle() const { return static_cast<bool>(currentVehicle); }
  bool IsBusyWithVehicle() const { return vehicleCoroutine.running(); }
  VehicleView GetVehicleView() const { return curVehicleView; }
  bool HasInterior() const;
  bool ShouldHidePlayer() const;
  bool IsOnTurret() const;
  bool IsPassanger() const;
  float GetFieldOfView() const;
  // Seated in the interior or the scope, which muffles the outside.
  bool IsInMufflingView() const { return IsInVehicle() && curVehicleView != VehicleView::far; }

  // Owner: into the nearest vehicle or out of this one, at most once a second.
  void GetInOutVehicle();
  void VehicleSwitchGunner();
  void InterruptRepair() { repairServerTimer = 0.f; }
  // The vehicle leaves play with the soldier aboard: the assignment goes, on this copy.
  void LeaveWithVehicle();

  // Every frame and every slow tick of the player object, on every copy.
  void UpdateVehicle();
  void SlowUpdate();

  // Commands: owner's copy to the host.
  void CmdGetInOutVehicle();
  void CmdSwitchGunner();
  void CmdSyncTransform(uint32_t _vehicleId, const std::string& _data);
  void CmdSyncWeaponAim(uint32_t _vehicleId, int32_t _seat, const std::string& _aim);
  void CmdVehicleShoot(uint32_t _vehicleId, int32_t _seat);
  void CmdVehicleRepair(uint32_t _vehicleId, bool _repairing);
  // Remote call: host to every copy.
  void RpcVehicleRepair(uint32_t _vehicleId, int32_t _timer, int32_t _health);
  const CallTable& networkCalls() const override;

 private:
  // The seat this soldier is attached to, or none.
  const VehicleControl::VehicleSeat* Seat() const;
  Routine DriveTheVehicle(uint32_t vehicleId);
  Routine FadeTo(float target);
  void SwitchCam();
  void SeatCamera();
  void FarCamera();
  void RepairDisplay();
  bool Owner() const;
  // Host: the sender holds that seat of that vehicle.
  bool Holds(uint32_t vehicleId, int seat) const;

  // Host: the driver's sync and aim texts, per sender.
  std::optional<RateWindow> syncRelays_;
  std::optional<RateWindow> aimRelays_;
  std::optional<double> lastRepairRequest_;
};
