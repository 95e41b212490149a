#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bots_vehicles/VehicleSyncText.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/SharedTypes.h"

class AudioClip;
class AudioSource;
class NpcControl;
class Object;
class ParticleSystem;
class PlayerControl;
class Projector;
class Rigidbody;
class TankControl;
class Transform;
class VehicleDamage;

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
  // A seat's gun; the seat is armed when weaponTransform is set. The template gives the
  // kind, number, rate, speed, heat, pivot, barrel, kick, muzzle, limits, turning speed and
  // sound; the rest is run-time state.
  struct VehicleWeapon {
    // A main gun: fires shells, clinks its shell cases and shakes the camera harder.
    bool isCannon = false;
    // Carried by its bullets into damage messages and feeds.
    int32_t weaponId = 0;
    // Seconds left of the firing window.
    float isFiring = 0.f;
    // Seconds until the next shot may leave; keeps falling below 0 while idle.
    float fireTimer = 0.f;
    // Seconds between shots.
    float fireRate = 0.f;
    int32_t bulletSpeed = 0;
    // Shots this copy fired since the vehicle was made.
    int32_t bulletsShot = 0;
    // Seconds of continuous fire until the gun overheats; 0 never.
    float overheatDuration = 0.f;
    float overheatTimer = 0.f;
    // The gun refuses new firing windows until it has cooled down completely.
    bool overheated = false;
    // The gun's pivot.
    Ref<Transform> weaponTransform;
    // The barrel part that slides back at each shot.
    Ref<Transform> barrelKick;
    // The impulse each shot gives the tank; 0 none.
    int32_t kickBackForce = 0;
    // Its position and forward direction are the shot's origin and direction.
    Ref<ParticleSystem> muzzle;
    // Degrees either side: x the pitch, y the yaw; 0 no limit.
    Vector2 rotationLimit;
    // Degrees a second that the firing copy turns the gun.
    float rotationSpeed = 0.f;
    bool startedGunSound = false;
    Ref<AudioSource> weaponSound;
    // 0 the shot, or the loop of a looping gun; 1, when there, the tail of a loop.
    std::vector<std::shared_ptr<AudioClip>> weaponSoundClips;
    // Where the gun points (world space), and the last aim point the firing copy sent;
    // (0, 0, 0) until one arrives.
    Vector3 aimPos;
    Vector3 recivedAimPos;
    // Host bots: seconds until the next aim message.
    float aimSyncTimer = 0.f;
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

  // The firing window a shot opens: the local occupant's own press, held from frame to
  // frame, and another copy's shot or a bot's, which must last until the next echo arrives.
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
  std::vector<VehicleSeat> vehicleSeats;
  // The tank's drive and its destruction, found at set-up.
  Ref<TankControl> tankControl;
  Ref<VehicleDamage> vehicleDamage;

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
  // The drive's speed cap (m/s) and its motor input, -1..1.
  float GetTopSpeed() const;
  float GetThrust() const;
  float GetSteer() const;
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
  // A sync text has been kept since the vehicle was made.
  bool HasReceived() const { return received_.has_value(); }
  // Opens a seat gun's firing window, unless it has overheated.
  void LocalShoot(int seatID);
  // The gun's sound, as a shot or as a frame's update of its loop.
  void WeaponSound(VehicleSeat& seat, bool oneShot);
  // A main gun's shell case clinking inside, through the driver's gun's source.
  void ShellcaseSound();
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
  // An occupied seat's frame: its gun fires and aims, unless a repair holds it, and the
  // local player's seat shows its interior.
  void RunSeat(VehicleSeat& seat);
  void WeaponShootLogic(VehicleSeat& seat);
  void WeaponAimLogic(VehicleSeat& seat);
  void InteriorLogic(VehicleSeat& seat);
  // The firing copy's aim target for the seat, raised by one; none for a bot seat whose
  // target is unknown.
  Vector3 AimTarget(VehicleSeat& seat);
  // Turns the pivot (and the seat's turret) toward d, in world space, from the pivot.
  void TurnGun(VehicleSeat& seat, Vector3 d, bool firingCopy);
  // This device fires the seat's gun: its local player sits there, or the host's bot.
  bool FiringCopy(const VehicleSeat& seat) const;
  void RepairSound();
  void PlaceProjector();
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
