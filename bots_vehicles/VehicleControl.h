#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/SharedTypes.h"

class NpcControl;
class Object;
class PlayerControl;
class Transform;

// The networked component of a vehicle: its kind and model, health, repair state and
// seats. A seat is occupied exactly when its attach point has a child; the occupant is
// the first child, known by its object name (its entity key) in the player and bot
// registries. Only a tank has seats: every seat query of another kind answers as for a
// vehicle without seats.
class VehicleControl : public NetworkBehaviour {
 public:
  // A seat's gun; the seat is armed when weaponTransform is set.
  struct VehicleWeapon {
    bool isCannon = false;
    // Seconds until the next shot may leave.
    float fireTimer = 0.f;
    // Seconds between shots.
    float fireRate = 0.f;
    bool overheated = false;
    Ref<Transform> weaponTransform;
  };

  // One seat; index 0 is the driver's and carries the main gun.
  struct VehicleSeat {
    // The occupants as of the last frame; either may be none.
    Ref<PlayerControl> player;
    Ref<NpcControl> npc;
    // The attach point; the occupant's object is its first child.
    Ref<Transform> seat;
    int32_t seatID = 0;
    Ref<Transform> turret;
    // The occupant's soldier model is hidden while seated here.
    bool hideCharacterModel = true;
    std::string characterAnimation;
    Ref<Object> interiorObj;
    // Pitch limit, yaw limit in degrees; 0 is no limit.
    Vector2 interiorViewLimit;
    Vector2 scopeViewLimit;
    // Field of view of the far and interior views, and of the scope view.
    Vector2 viewFOV{40.f, 25.f};
    VehicleWeapon weapon;
  };

  // The local player's place on this vehicle, made anew each frame it sits here.
  struct VehicleLocalPlayer {
    Ref<PlayerControl> player;
    int32_t seatID = 0;
    // Into this vehicle's own seat list, which keeps its size once the template is built.
    VehicleSeat* seat = nullptr;
  };

  // Every vehicle in play is a tank.
  VehicleType vehicleType = VehicleType::tank;
  VehicleModel vehicleModel = VehicleModel::jagdpanther;
  // Set by the host's spawner: bots may crew this vehicle.
  bool forNpc = false;
  // 0 to 100 when repaired; damage may take it below 0.
  int32_t health = 100;
  // Above 0 while a repair runs.
  float gettingRepaired = 0.f;
  std::vector<VehicleSeat> vehicleSeats;
  // The player in seat 0 as of the last frame; none when a bot or nobody drives.
  Ref<PlayerControl> myDriver;
  Ref<NpcControl> myNpcDriver;
  // This device's local player drives.
  bool isPlayer = false;
  std::optional<VehicleLocalPlayer> vehicleLocalPlayer;
  // The world point the local player's seat gun aims at.
  Vector3 localAimPos;

  // The seat list of a tank; null for other kinds.
  std::vector<VehicleSeat>* GetVehicleSeats();
  const std::vector<VehicleSeat>* GetVehicleSeats() const;
  int GetSeatCount() const;
  // The lowest free seat, skipping the driver's when excludeDriver; -1 when none is free.
  int GetEmptySeatID(bool excludeDriver) const;
  // False for an index outside the seats.
  bool IsEmptySeat(int id) const;
  // The player driver's team, else the bot driver's, else "Free".
  std::string GetVehicleTeam() const;
  // None when the local player does not sit in this vehicle.
  const VehicleLocalPlayer* VehLocalPlayer() const;
  Vector3 GetLocalAimPos() const { return localAimPos; }
  // health += |amount|, kept within 0..100, and the repair state starts again.
  void RepairVehicle(int amount);
  // Finds who sits where from the attach points' children.
  void ResolveOccupants();

  void OnStartClient() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Per seat: its attach point has a child, or there is no attach point to sit on.
  std::vector<bool> SeatsTaken() const;
};
