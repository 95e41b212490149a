#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/physics/PhysicMaterial.h"
#include "match/BeatCounter.h"
#include "match/RateWindow.h"
#include "match/SharedTypes.h"
#include "soldier/ChatRules.h"
#include "soldier/PlayerCallOuts.h"

class Animator;
class AudioSource;
class Camera;
class CharacterGraphics;
class Object;
class PlayerCombat;
class PlayerHUD;
class PlayerNetTransform;
class PlayerServerUtility;
class PlayerVehicle;
class Rigidbody;
struct SpawnData;
class Texture2D;
struct Collision;
class VehicleControl;
class Weapon;

// The hub of a player object: the state that the soldier's components and most of the
// match read or write, its frame loop, its messages and, on the host, the supervision of
// the player through its heart-beats. `Local` is the owner's copy on this device.
class PlayerControl : public NetworkBehaviour {
 public:
  static inline thread_local PlayerControl* Local = nullptr;
  static constexpr float HEART_BEAT_RATE = 2.0f;
  static constexpr int maxPingWarn = 10;
  // A beat that comes sooner than this after the last counted one is dropped.
  static constexpr double MIN_HEART_BEAT_GAP = 1.5;
  static constexpr size_t MAX_ADMIN_DATA = 1024;
  // Explosion reports the host relays from one player's device in a second.
  static constexpr int MAX_EXPLOSION_REPORTS = 8;
  // Seconds after a hit before the host gives health back.
  static constexpr float HIT_REGEN_COOLDOWN = 30.f;
  // A deploy that finds its spot taken this many times in a row goes to its team base.
  static constexpr int FREE_SPOT_TRIES = 20;
  // Seconds a tanker waits for its tank to appear before it deploys on foot.
  static constexpr float TANK_WAIT = 5.f;
  // The host lets a deploy come this much before its own count of the respawn time has
  // run out: both copies count from their own frame of the death.
  static constexpr float RESPAWN_SLACK = 0.5f;
  // Where the body of a soldier out of play waits, away from everything.
  static constexpr Vector3 PARKING{0.f, 999.f, 0.f};

  // Identity and standing.
  UserState myState = UserState::client;
  std::string deviceID = "null";
  ClassRole myClass = ClassRole::assault;
  std::string team = "Lobby";
  std::string _playerID = "null";
  int killCount = 0;
  int deathCount = 0;
  bool doneLoadingMap = false;

  // Life and deploy.
  bool ready = false;
  float respawnTimer = 0.f;
  float healthRegenCooldown = 0.f;
  bool dead = false;

  // What the interaction prompt offers: a dropped weapon to pick up or a vehicle to enter.
  // Only the first two kinds are ever offered.
  enum class InteractionType { pickWeapon = 0, driveVehicle = 1, revive = 2, suicide = 3, launchNuke = 4 };
  struct InteractionItem {
    InteractionType type = InteractionType::pickWeapon;
    Ref<Weapon> weapon;
    Ref<VehicleControl> vehicle;
  };

  // Movement and look: what the owner's input sets and every copy animates from.
  // Walking speed in m/s.
  float playerSpeed = 5.f;
  bool running = false;
  // Set by every fire input; sprint is refused while it is 0 or more.
  float tryingToAttack = 0.f;
  bool grounded = true;
  float groundRaycastCooldown = 0.f;
  // "concrete" or "dirt", from the last ground hit.
  std::string groundType = "dirt";
  LayerMask raycastMask;
  LayerMask playerMask;
  // 0 standing, 1 crouched, 2 prone.
  int crouch = 0;
  bool isUnderWater = false;
  // 0.6 when the look ray meets something nearer than 2 m, falling by the frame time.
  float obstacleTimer = 0.f;
  // The view in degrees: x the pitch (negative looks up), y the yaw in 0..360.
  Vector2 _lookDir;
  // This frame's smoothed look step (yaw, pitch), within -3..3, and the stick's axes.
  float mouseX = 0.f;
  float mouseY = 0.f;
  float inputX = 0.f;
  float inputY = 0.f;
  // The wanted velocity of the body in m/s.
  Vector3 _moveDir;
  // Presses of the sprint button within the double-tap window.
  int tapped = 0;
  Ref<Rigidbody> myRigid;
  // This copy's velocity as of the last physics step.
  Vector3 myRigidVel;
  PhysicMaterial noFricMat = PhysicMaterial::Frictionless();
  // The footstep source (template) and the countdown to the next step.
  Ref<AudioSource> footstep;
  float footstepRate = 0.f;
  // On another soldier's copy: 5 when the local player's look ray meets it; exposed while 0
  // or more.
  float exposeTimer = 0.f;
  // The held item's shots leave the shooter unexposed.
  bool dontExpose = false;
  // The current offer of the prompt and the one last drawn on it; a new offer is made on
  // every slow tick while it holds, which redraws the prompt.
  std::shared_ptr<InteractionItem> interactionItem;
  std::shared_ptr<InteractionItem> lastInteractionItem;
  // The sprint starts by itself with the stick pushed fully forward.
  bool autoSprint = true;
  bool headBob = true;
  // Touch or mouse look, hip and aiming; the gyroscope's (0 leaves it off).
  float camSensitivity = 0.5f;
  float adsSensitivity = 0.25f;
  float gyroLookSensitivity = 0.f;
  float gyroAdsSensitivity = 0.f;
  // The voice for screams (template).
  Ref<AudioSource> vocal;

  // Camera.
  Ref<Object> camParent;
  float localCamDist = 0.f;
  float camFov = 50.f;
  float defaultLodBias = 1.f;
  // The first-person camera rig (template) and its shake, 0..1.
  Ref<Animator> _camAnim;
  float camShake = 0.f;

  // Host supervision.
  int pingWarn = 0;
  int teamKillWarn = 0;
  bool voteKicked = false;
  bool voted = false;

  // Host-side counters read by the cheat inspector.
  int bulletsFired = 0;
  int grenadesThrown = 0;
  int reloadsDone = 0;
  int killRate = 0;
  int damageRate = 0;
  int bulletDamageCount = 0;
  int explosiveRate = 0;
  // The byte-piece and corpse commands between two heart-beats.
  BeatCounter networkRate;
  int heartBeatRate = 0;
  int chatRate = 0;
  // The transform texts relayed since the last heart-beat.
  int syncTrRate = 0;

  // The transform copy of the same object (template).
  Ref<PlayerNetTransform> _netTransform;

  // This copy runs on the host; set at set-up.
  bool imServer() const { return imServer_; }
  int Health() const { return health; }
  void SetHealth(int value) { health = value; }
  int GetPing() const { return myPing; }
  // On the host: 2 s for each counted heart-beat, the player's time on the server.
  float ServerLifeTime() const { return myServerLifeTime; }
  LayerMask GetRaycastMask() const { return raycastMask; }
  Object* GetGotHitFrom() const { return gotHitFrom.get(); }
  Vector3 GetSpawnPos() const { return spawnPos; }
  Vector3 GetChoosenSpawnPos() const { return choosenSpawnPos; }
  Vector3 GetChoosenSpawnRot() const { return choosenSpawnRot; }
  // The spawn point picked on the deploy map; zero when none is chosen.
  void SetChoosenSpawnPos(Vector3 position, Vector3 eulerAngles) {
    choosenSpawnPos = position;
    choosenSpawnRot = eulerAngles;
  }
  PlayerServerUtility* GetServerUtility() const { return playerServerUtility.get(); }
  PlayerHUD* GetPlayerHud() const { return playerHUD.get(); }
  // The deploy sequence runs on this copy.
  bool IsDeploying() const { return deployRoutine_.running(); }
  CharacterGraphics* GetCharacterGraphics() const { return characterGraphics.get(); }
  PlayerCombat* GetPlayerCombat() const { return playerCombat.get(); }
  PlayerVehicle* GetPlayerVehicle() const { return playerVehicle.get(); }
  bool IsInVehicle() const;
  VehicleView GetVehicleView() const;
  bool ShouldHidePlayer() const;
  // On the host: the address of the connection that owns this player; empty elsewhere.
  std::string ConnectionAddress() const;

  // Runs once per copy: when the network starts the copy, or when the hub starts.
  void SetupPlayer();
  void MakeRigidbody(bool create);
  void SetPlayerColliders(bool enabled);
  bool HasPlayerEnabledCollider() const;
  Camera* GetLocalCamera();
  // Death on every copy, deploy on the host.
  void ResetServerData();
  // The analytics text as the heart-beat reply carries it: cut after MAX_ADMIN_DATA
  // characters, with "..." to show it was.
  static std::string AdminData(const std::string& analytics);
  // A death without damage on this copy alone: no kill is credited, no feed line made.
  void KillMe();
  // Moves the player object and its body to a point.
  void PlaceAt(Vector3 position);

  // The owner's input step while in play: the buttons, the stick on foot, the look, the
  // capsules by stance.
  void ControlPlayer();
  // The stick, sprint, jump, stance and the body's turn.
  void Movement();
  // The look step from touches and the gyroscope on a phone, the mouse elsewhere.
  void UpdateTouchMovement();
  // The look sensitivity in force: the gyroscope's or the touch and mouse one.
  float GetCamSensitivity(bool gyro);
  // The ground test; it also notes whether the ground is concrete.
  bool IsGrounded();
  // The highest stance with head-room here: 0 stand, 1 crouch, 2 prone.
  int CrouchGuess() const;
  void ResetTap() { tapped = 0; }
  // The owner's slow tick: the look ray and the interaction offers.
  void ExposePlayers();
  // The owner's prompt for the current offer.
  void InteractionControl();
  // Footsteps from this copy's velocity.
  void FootStep();

  // Each frame on every copy: the camera rig, the first-person weapon and camera height on
  // the owner, the body's animation on every copy, the fall of a dead body.
  void Animate();
  // Back to plain locomotion: deploy, and entering or leaving a seat.
  void ResetAnimator();
  // Hit feedback. On every copy of a victim: it remembers who hit it (none and itself are not
  // kept) and gets no health back for a while; the local victim's camera shakes and its HUD
  // shows where the hit came from. On the shooter's device: the hit marker.
  void GotHitFrom(Object* attacker);
  void HitMarker(bool headshot);
  void HitReaction();

  // Commands: owner's copy to the host.
  void CmdCallAnimation(const std::string& _animName);
  void CmdHeartBeat();
  void CmdRunning(int32_t _run);
  void CmdDamageEntities(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _target, uint8_t _isNPC,
                         const std::string& _data);
  // The deploy request with the spawn data text and 1 for a tank, else 0.
  void CmdRespawn(const std::string& _spawnData, uint32_t _vehicleType);
  void CmdSwitchTeam(const std::string& _team);
  void CmdSyncPlayersData(const std::string& _name, int32_t _class, const std::string& _deviceID);
  void CmdUpdateClass(int32_t _class);
  // A typed line, a vote answer or a notice of the host's own player; the host resolves it.
  void CmdSendChat(const std::string& _chat);
  // Asks the host to open a vote to kick player `_id`; `_by` must be this player.
  void CmdVoteKick(uint32_t _id, uint32_t _by);

  // Remote calls: host to every copy.
  void RpcCallAnimation(const std::string& _animName);
  void RpcUpdateHealth(int32_t _health, uint8_t _increased);
  void RpcUpdateLatency(int32_t _ping, uint8_t _userState, const std::string& _adminData);
  void RpcRunning(int32_t _run);
  void RpcKillMe();
  void RpcDamageEntities(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _target, uint8_t _isNPC,
                         const std::string& _data);
  // Starts the deploy to the spawn data's point on every copy, into the tank of that network
  // id when it is not 0.
  void RpcRespawn(const std::string& _spawnData, uint32_t _vehicle);
  // Every copy logs the warning; the owner's device keeps both texts for the menu's panel.
  void RpcErrorPanel(const std::string& _title, const std::string& _reason);
  void RpcSwitchTeam(const std::string& _team);
  void RpcUpdateName(const std::string& _myName);
  void RpcUpdateClass(int32_t _class);
  void RpcSendChat(const std::string& _chat);
  const CallTable& networkCalls() const override;

  // On the host: disconnects the connection that owns this player object. Kicks schedule
  // it by name after the error panel went out.
  void KickMePlz();
  // The error panel, then the disconnect `delay` seconds later; host only.
  void KickWithPanel(const std::string& title, const std::string& reason, float delay);

  // The picture of the asset library's class labels whose name holds the role's name
  // (the last one that does), or none.
  static std::shared_ptr<Texture2D> ClassLabelPicture(ClassRole role);

  void Start() override;
  void Update() override;
  // Every copy: its velocity; the owner's body takes the wanted velocity.
  void FixedUpdate() override;
  // After the animation: the chest follows the aim.
  void LateUpdate() override;
  // A dead body that was falling lands.
  void OnCollisionEnter(const Collision& collision) override;
  void OnDisable() override;

 private:
  // The owner's part of the frame loop, and the host's beat window for another player.
  void OwnerFrame();
  // The owner's camera, corpse and parking step.
  void SceneControl();
  // The combat controller's view step and the fire, aim, reload, item and grenade buttons.
  void CombatButtons();
  // Moves the scene camera toward its target pose while the owner is not in play.
  void MoveSceneCamera(Camera& camera);
  Routine Death();
  // The held item's weapon and gadget objects go out of sight, the weapon to the ground.
  void DropHeldItem();
  // They show again after a deploy on foot.
  void ShowHeldItem();
  void PlayDeathAnimation(bool wasProne);
  void DeathScream();
  Routine Respawn(std::string spawnData, uint32_t vehicle);
  // The owner's search for a free spot near spawnPos.
  Routine FindFreeSpot();
  // Seats the soldier in the tank once it is in the registry; false when it never came.
  Routine WaitForTank(uint32_t vehicle, bool& seated);
  bool SafeToDeploy(Vector3 deployPos) const;
  // Why the host refuses a deploy request; none when it does not.
  std::optional<std::string> DeployRefusal(const std::optional<SpawnData>& data, uint32_t vehicleType) const;
  bool AtOwnSpawnPoint(Vector3 point) const;
  void SlowUpdate();
  void SendHeartBeat();
  void GraphicsControl();
  void FearScream();
  // The parts of Animate.
  void AnimateCameraRig();
  void AnimateWeapon();
  void AnimatePivotHeight();
  void AnimateBody();
  void AnimateDeadBody();
  void RegisterOnMiniMap();
  // Parts of the owner's input step.
  void DispatchButtons();
  void PressSprint();
  void PressStance();
  void SetRunning(bool run);
  void TurnBody();
  void SizeCapsules();
  void CrossFadeCamera(const char* state);
  // One random weapon-rattle clip on the combat controller's sound source.
  void Rattle(float volume);
  // The held item slows a sprint and holds a prone soldier's view close to level.
  bool HoldsHeavyItem();
  // The heart-beat handling once the beat has been counted.
  void SuperviseBeat(bool regenerate);
  UserState StandingOnHost() const;
  // The chat: the host's command table, and what a reply shows on the sender's device and
  // on every other copy.
  std::string ResolveChatCommand(std::string line);
  std::string OwnReply(const std::string& line);
  static std::string OthersReply(const std::string& line);
  void Regenerate();
  // Whether a damage command names only what its sender may report.
  bool MayRelayDamage(uint8_t _dmgType, uint32_t _target, uint8_t _isNPC) const;
  bool IsHostsOwnPlayer() const { return imServer_ && isOwned(); }

  bool setUp_ = false;
  bool imServer_ = false;
  int health = 100;
  Ref<Object> gotHitFrom;
  Vector3 choosenSpawnPos;
  Vector3 choosenSpawnRot;
  Vector3 spawnPos;
  Vector3 spawnRot;
  bool safeToDeploy = false;
  RoutineHandle deployRoutine_;
  Ref<Camera> localCamera;
  // The scene camera's target pose while the owner is not in play.
  Vector3 sceneCamPos;
  Vector3 sceneCamRot;
  float sceneCamRotInt = 1.f;
  float sceneCamFov = 25.f;
  // On the host: team switches this player made after its first team.
  int teamSwitches_ = 0;

  float slowUpdateCoolDown = 0.f;
  int myPing = 0;
  float heartBeatTimer = 0.f;
  float myServerLifeTime = 0.f;
  float campTimer = 0.f;
  Vector3 lastCampPos;

  Ref<PlayerServerUtility> playerServerUtility;
  Ref<CharacterGraphics> characterGraphics;
  Ref<PlayerCombat> playerCombat;
  // On the host: this device's explosion reports, on the host's real clock.
  RateWindow explosionReports_{MAX_EXPLOSION_REPORTS, 1.0};
  // On the host: this player's chat lines, on the host's real clock.
  RateWindow chatLines_{ChatRules::MAX_LINES_PER_SECOND, 1.0};
  Ref<PlayerHUD> playerHUD;
  Ref<PlayerVehicle> playerVehicle;

  // On the host: the real time of the last counted heart-beat, and whether beats came
  // between it and the next one; a player that beats faster than the rhythm earns no
  // regeneration for that beat.
  std::optional<double> lastCountedBeat_;
  bool extraBeats_ = false;
  bool joinRequestHandled_ = false;
};
