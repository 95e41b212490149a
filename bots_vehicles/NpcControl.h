#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"

class AudioSource;
class CanvasGroup;
class CapsuleCollider;
class CharacterGraphics;
class EntitiesPath;
class Image;
class NetworkConnection;
class Object;
class Rigidbody;
class Transform;
class VehicleControl;
struct Collision;
struct InventoryItem;

// A bot: a soldier driven by the host. Every peer holds a copy; the host's copy
// (imServer) thinks, moves and shoots, and tells every copy what it does through its remote
// calls; every copy draws, animates and sounds it. Known everywhere by its entity key, "NPC"
// + its network id, which is also its object name.
class NpcControl : public NetworkBehaviour {
 public:
  static constexpr char SYNC_SPLIT = '*';
  static constexpr int FULL_HEALTH = 100;

  // This copy runs on the host; set at set-up.
  bool imServer = false;
  // Left a damaged vehicle; never crewed again.
  bool imRetired = false;
  // "Red" or "Blue"; client copies start as "Blue" until the host's state arrives.
  std::string team = "Blue";
  // At 0 or below the bot dies.
  int health = FULL_HEALTH;
  // The death routine has started.
  bool dead = false;
  bool running = false;
  // 0 standing, 1 crouching, 2 prone.
  int crouch = 0;
  // Seconds to the next random stance.
  float crouchTimer = 0.f;
  // Above 0: seconds of standing still; below 0: an escape runs until it is back at 0.
  float stuckTimer = 0.f;
  // What is left of the current burst of shot effects.
  float isShooting = 0.f;
  bool canShoot = true;
  // Engagement range in metres, drawn at set-up by difficulty.
  float shootRange = 50.f;
  // While above 0 after a blocked line of fire, no shot goes.
  float obstacleCoolDown = 0.f;
  // After a shot: slower movement on foot, the pause between bursts when seated.
  float shootSlowdown = 0.f;
  // Seconds a path bot has failed to close on a far target.
  float fightStruggle = 0.f;
  bool startedGunSound = false;
  // 0 easy, 1 normal, 2 hard, 3 very hard.
  int difficulty = 1;
  // 0 none thrown yet, 1 throwing, 2 thrown: one grenade a life.
  int grenadeState = 0;
  int kills = 0;
  // The sync text, built in place.
  std::string syncString;
  Ref<EntitiesPath> myPath;
  int currentPathPoint = 0;
  float reachedPathTimer = 0.f;
  // The target: a soldier or a bot.
  Ref<Transform> _Enemy;
  // The wanted horizontal velocity on foot; the driving direction when seated.
  Vector3 targetToMove;
  // The push away from a tank; decays by 2 a second.
  Vector3 repelDir;
  Vector3 directionToEnemy;
  float distToEnemy = 0.f;
  float findTargetCoolDown = 0.f;
  // Where the last shooter stood.
  Vector3 gotHitFrom;
  Ref<Rigidbody> myRigid;
  // The rigid body's velocity as of the last physics step, in m/s.
  Vector3 myRigidVel;
  Ref<AudioSource> vocal;
  Ref<AudioSource> footstep;
  Ref<AudioSource> gunSound;
  float footstepRate = 0.f;
  bool grounded = true;
  // "dirt" or "concrete".
  std::string groundType = "dirt";
  float groundRaycastCooldown = 0.f;
  // Every layer but the soldiers', their bodies' and the vehicles'.
  LayerMask raycastMask;
  // Network id of the vehicle to sit in, 0 for none; seat -1 is none.
  uint32_t currentVehicleId = 0;
  int currentVehicleSeat = 0;
  // The vehicle the bot sits in, set when it boards.
  Ref<VehicleControl> currentVehicle;
  // The item in the hand.
  std::shared_ptr<InventoryItem> inventoryProp;
  // The aim pivot: its pitch is the bot's aim.
  Ref<Transform> weaponCam;
  // Countdown to the next shot decision.
  float fireRate = 0.f;
  // Time to the next shot effect of the burst.
  float fireCooldown = 0.f;
  // The name label shows while this is 0 or above.
  float exposeTimer = 0.f;
  // Holds a Welrod: its shots do not show its label.
  bool dontExpose = false;
  // The overhead name label and its team-coloured image.
  Ref<CanvasGroup> playerLabel;
  Ref<Image> labelImg;
  // Metres from the match's active camera.
  float localCamDist = 0.f;
  float slowUpdateCoolDown = 0.f;
  float syncTimer = 0.f;
  // The last state the host sent; a zero position means nothing arrived yet.
  Vector3 _recivedPos;
  float _recivedRot = 0.f;
  float _recivedAim = 0.f;
  Ref<CharacterGraphics> characterGraphics;
  // The body's capsule (template).
  Ref<CapsuleCollider> bodyCollider;

  int Health() const { return health; }
  void SetHealth(int value) { health = value; }
  InventoryItem* GetCurrInventoryProp() const { return inventoryProp.get(); }
  CharacterGraphics* GetCharacterGraphics() const { return characterGraphics.get(); }

  // Runs once per copy, on its start on the network or its first frame, whichever comes first.
  void SetupNPC();
  // Chooses and makes the hand item; the model calls it each time it is built.
  void InitializeWeapon();
  void SetNPCColliders(bool _enabled);
  void MakeRigidbody(bool _create);
  bool IsInVehicle() const;
  // Seated in a seat that hides its occupant's soldier model.
  bool ShouldHideCharacter() const;
  Transform* GetVehicleWeaponTransform() const;
  // Shots a second of the hand item: 1 with none, 0.2 for a launcher.
  float GetWeaponFireRate() const;
  // Keeps the shooter's position; the zero vector, sent when there is no shooter, is not kept.
  void GotHitFrom(const Vector3& _hitPos);
  void HitReaction();
  // Health 0 on this copy only.
  void KillMe() { health = 0; }
  // The host's plan step.
  void FindEnemies();
  void ChooseNewPath();

  // The host's state text of this bot as it stands now.
  const std::string& BuildSyncString();
  // The host catches a joining client up: this bot's state and, below full health, its
  // health, to that client alone.
  void SendStateTo(NetworkConnection& joiner);
  // A client copy goes to the last position the host sent, once one came.
  void SnapToReceived();

  void RpcGrenade(const std::string& _data);
  void RpcCallAnimation(const std::string& _animName);
  void RpcShoot(const std::string& _data);
  void RpcDamageEntities(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _target, uint8_t _isNPC,
                         const std::string& _data);
  void RpcUpdateHealth(int32_t _health, uint8_t _increased);
  void RpcKillMe();
  void RpcSyncTransform(const std::string& _data);
  const CallTable& networkCalls() const override;

  void OnStartClient() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnDisable() override;

 private:
  // The frame's steps, in order.
  void SlowUpdate();
  void ShotEffects();
  // True when it boarded or left a seat, which ends the frame.
  bool BoardOrLeave();
  // False when a seated bot's line of fire is blocked, which ends the frame.
  bool Combat();
  void CombatOnFoot();
  bool CombatSeated();
  void SyncCheck();
  void FrameTail();
  void StartDeath();

  // The plan's parts.
  void PlanSeated();
  void PlanOnFoot();
  void ChooseTarget();
  void BailOut();
  void UpdateStuck(float step);

  // The physics step's parts.
  void Move(float step);
  void Smooth(float step);
  void TurnWithVelocity(float step, float rate);

  // What every copy shows.
  void ShowLabel(bool shown);
  void FearScream();
  void FootStep();
  bool IsGrounded();
  void ShootSFX();
  void GunSoundBegan();
  void GunSoundEnd();
  void Falling();
  void Locomotion();
  void FireShot(Vector3 direction);
  void ShowDummyGrenade(const std::string& _data);
  Routine ThrowGrenade();
  Routine Death();
  void DeathAnimation();
  void DeathScream();
  // The asset library's grenade template of the bot's side.
  std::string GrenadeTemplate() const;
  Vector3 GrenadeStart() const;
  // The held weapon's or gadget's object, when there is one.
  Object* HeldObject() const;

  bool setUp_ = false;
  // The copy's body is held still until the ground under it stands.
  bool heldForGround_ = false;
};
