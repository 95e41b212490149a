#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bots_vehicles/VehicleSyncText.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/SharedTypes.h"

class AudioSource;
class NpcControl;
class Object;
class PlayerControl;
class Projector;
class Rigidbody;
class Transform;

// The networked component of a vehicle: its kind and model, health, repair state and
// seats. A seat is occupied exactly when its attach point has a child; the occupant is
// the first child, known by its object name (its entity key) in the player and bot
// registries. Only a tank has seats: every seat query of another kind answers as for a
// vehicle without seats, and every motion query zero.
//
// A tank is simulated on the device of the local player in its driver's seat, else on the
// host (a bot driver or nobody); that copy sends its state as the sync text and every other
// copy follows the last text it received.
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
    // The trigger: held while above 0, counted down by the seat's step.
    float isShooting = 0.f;
    // Where this seat's gun aims (world space), and where its occupant's device said it aims.
    Vector3 aimPos;
    Vector3 recivedAimPos;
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

  // The trigger a shot holds: the local occupant's own press, and a relayed one, which
  // must last until the next relay arrives.
  static constexpr float LOCAL_TRIGGER = 0.1f;
  static constexpr float REMOTE_TRIGGER = 0.5f;
  // Past this distance from the camera the shadow projector fades out.
  static constexpr float PROJECTOR_FADE_DISTANCE = 30.f;
  static constexpr float PROJECTOR_FADE_SPEED = 6.f;
  // The asset library's repair sound and its mixer groups, aboard and outside.
  static constexpr size_t REPAIR_SOUND = 4;
  static constexpr size_t MIXER_ABOARD = 2;
  static constexpr size_t MIXER_OUTSIDE = 3;

  // Template values.
  VehicleType vehicleType = VehicleType::tank;
  VehicleModel vehicleModel = VehicleModel::jagdpanther;
  Ref<Projector> shadowProjector;
  // x the yaw offset in degrees, y the height above the vehicle, z the offset along its heading.
  Vector3 projectorAdjust;
  Ref<AudioSource> otherSoundSource;
  // Sync texts a second while slow; at least 2.
  int32_t transformSyncRate = 6;
  // In m/s; the bot push scales its look-ahead by it.
  float topSpeed = 12.f;
  std::vector<VehicleSeat> vehicleSeats;

  // Set by the host's spawner: bots may crew this vehicle.
  bool forNpc = false;
  // 0 to 100 when repaired; damage may take it below 0.
  int32_t health = 100;
  // 1 on each repair call, lowered by each slow step; above 0 the tank neither drives nor shoots.
  float gettingRepaired = 0.f;
  float projectorFarClip = 0.f;
  Vector3 lastVehVelocity;
  // The local player's seat-gun aim point, world space.
  Vector3 localAimPos;
  // The tank's motor input: thrust and steering, -1..1.
  float thrust = 0.f;
  float steer = 0.f;
  float transformSyncTimer = 0.f;
  // The last sync text received.
  Vector3 recivedPos;
  Vector3 recivedRot;
  Vector3 recivedVel;
  float recivedThrust = 0.f;
  float recivedSteer = 0.f;
  std::optional<VehicleLocalPlayer> vehicleLocalPlayer;
  // The player in seat 0 as of the last frame; none when a bot or nobody drives.
  Ref<PlayerControl> myDriver;
  Ref<NpcControl> myNpcDriver;
  float distToLocalCam = 0.f;
  // This device's local player drives.
  bool isPlayer = false;
  // Host: seconds with every seat empty.
  float serverIdleTimer = 0.f;
  float slowUpdateTimer = 0.f;

  // The one-time set-up; later calls do nothing.
  void SetupVehicle();

  // The seat list of a tank; null for other kinds.
  std::vector<VehicleSeat>* GetVehicleSeats();
  const std::vector<VehicleSeat>* GetVehicleSeats() const;
  int GetSeatCount() const;
  int GetEmptySeatCount() const;
  // The lowest free seat, skipping the driver's when excludeDriver; -1 when none is free.
  int GetEmptySeatID(bool excludeDriver) const;
  // False for an index outside the seats.
  bool IsEmptySeat(int id) const;
  // The player driver's team, else the bot driver's, else "Free".
  std::string GetVehicleTeam() const;
  PlayerControl* GetTheDriver() const { return myDriver.get(); }
  NpcControl* GetTheNpcDriver() const { return myNpcDriver.get(); }
  bool IsPlayer() const { return isPlayer; }
  // On the host, for a tank whose driver's seat is empty: the host simulates it.
  bool IsOnlyServer() const;
  // This copy runs the tank: its local player drives, or the host for an empty tank or a
  // bot of its own.
  bool Simulates() const;
  // None when the local player does not sit in this vehicle.
  const VehicleLocalPlayer* VehLocalPlayer() const;

  Rigidbody* GetRigidbody() const;
  Vector3 GetRigidbodyVelocity() const;
  Vector3 GetRigidbodyRelVelocity() const;
  float GetRigidbodyVelocityMag() const;
  Vector3 GetRigidbodyRelAngVelocity() const;
  float GetTopSpeed() const { return vehicleType == VehicleType::tank ? topSpeed : 0.f; }
  float GetThrust() const { return vehicleType == VehicleType::tank ? thrust : 0.f; }
  float GetSteer() const { return vehicleType == VehicleType::tank ? steer : 0.f; }
  float GetSteerPitch() const { return 0.f; }
  Vector3 GetLastVehicleVelocity() const { return lastVehVelocity; }
  Vector3 GetLocalAimPos() const { return localAimPos; }
  float GetDistToLocalCam() const { return distToLocalCam; }

  // health += |amount|, kept within 0..100, and the repair state starts again; a completed
  // repair flashes the health of everyone aboard.
  void RepairVehicle(int amount);
  // The sync text of this copy's state, in the reused buffer.
  const std::string& GetSyncData();
  // Keeps a received sync text; one that does not read whole is logged and dropped.
  void SetData(const std::string& vehData);
  // Holds a seat gun's trigger, unless it has overheated.
  void LocalShoot(int seatID);
  // Finds who sits where from the attach points' children.
  void ResolveOccupants();

  // Remote calls, host to every copy.
  void RpcAssignSeat(uint32_t playerID, int32_t seat);
  void RpcSyncTransform(const std::string& vehData);
  void RpcSyncWeaponAim(int32_t seat, const std::string& aim);
  void RpcShootWeapon(int32_t seat);
  void RpcFireAndExplode(bool catchFire);
  // The host to a joining client: the health that damage and repairs left.
  void TargetVehicleState(int32_t _health);
  const CallTable& networkCalls() const override;

  void Awake() override;
  void OnStartClient() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Per seat: its attach point has a child, or there is no attach point to sit on.
  std::vector<bool> SeatsTaken() const;
  void SlowUpdate();
  void SendSync();
  // The seat's gun: its trigger runs down, unless a repair holds it.
  void RunSeat(VehicleSeat& seat);
  void RepairSound();
  void PlaceProjector();
  // On the copies that do not run the tank: it stands where its last text put it.
  void FollowReceived();
  // The seats' occupants leave with the vehicle: off their seats and killed, on every copy.
  void EjectSeats();
  // The host's push of bots out of a moving tank's way.
  void PushBots();
  bool SeatManned(const VehicleSeat& seat) const;
  // A seat's occupant is a bot that this peer runs as host.
  bool HostsBotIn(const VehicleSeat& seat) const;

  bool setUp_ = false;
  std::string syncString;
  std::optional<VehicleSyncState> received_;
};
