// The host carries a bot's plan out: when it shoots or throws a grenade, how it moves and
// turns each physics step, its running flag and its fall out of the world.
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/NpcRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameLibrary.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/Gadget.h"
#include "soldier/Grenade.h"
#include "soldier/InventoryItem.h"
#include "soldier/Weapon.h"
#include "world/TerrainManager.h"

namespace {
// The plan holds a constant of the same name and value, and the two must change together. Past 5 s
// of struggle the plan follows the path while shots and facing the enemy stop here; with different
// values a bot would walk its path still turned to its enemy.
constexpr float STRUGGLE_GIVE_UP = 5.f;
constexpr float CLOSE_COUNTDOWN = 2.f;
constexpr float GRENADE_COUNTDOWN = 3.f;
constexpr float GRENADE_REACH = 100.f;
constexpr float OBSTACLE_WAIT = 3.f;
constexpr float SHOT_SLOWDOWN = 2.f;
constexpr float SEATED_RAY_SHORTENING = 15.f;
constexpr float GRENADE_FUSE = 3.f;
constexpr float MAX_GRENADE_SPIN = 15.f;
// The square of 4 m/s, because it is compared with a squared speed.
constexpr float RUNNING_SPEED_SQR = 16.f;

float EyeHeight(int crouch) { return crouch == 2 ? 0.5f : crouch == 1 ? 1.2f : 1.5f; }

const Gadget* Launcher(const InventoryItem* item) {
  const Gadget* gadget = item ? item->gadget.get() : nullptr;
  return gadget && (gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust) ? gadget
                                                                                                       : nullptr;
}

// The lowest ground the map's level allows.
float TerrainLevel() {
  const TerrainManager* terrain = TerrainManager::Instance;
  return terrain ? terrain->TerrainTransform().position().y : 0.f;
}
}  // namespace

// Both timers run down before the branch because both kinds of combat read them. On foot the
// result is true even when a shot was blocked, so the rest of the frame still runs.
bool NpcControl::Combat() {
  shootSlowdown -= Time::deltaTime;
  obstacleCoolDown -= Time::deltaTime;
  if (IsInVehicle()) return CombatSeated();
  CombatOnFoot();
  return true;
}

void NpcControl::CombatOnFoot() {
  const Transform* enemy = _Enemy.get();
  if (health <= 0 || !enemy) return;
  const Vector3 at = transform().position();
  // The aim point is redrawn each frame, 0 to 2 m above the enemy's position and seen from 1 m
  // above the bot's. On level ground the line therefore tilts between 1 m down and 1 m up.
  directionToEnemy = (enemy->position() + Vector3(0.f, Random::Range(0.f, 2.f), 0.f)) - (at + Vector3::up);
  distToEnemy = directionToEnemy.magnitude();
  const InventoryItem* item = inventoryProp.get();
  // A long countdown drawn while the enemy was far is cut short once it is close. With a range of
  // 50 m, an enemy at 12 m and 8 s left, the wait drops to 2 s; a gadget keeps its countdown.
  if (distToEnemy < shootRange / 4.f && item && item->weapon && fireRate > 3.f) fireRate = CLOSE_COUNTDOWN;
  fireRate -= Time::deltaTime;
  if (fireRate >= 0.f) return;
  // Failing here leaves fireRate below zero, so the decision is tried again next frame and the
  // shot goes as soon as the conditions hold.
  if (NpcRules::IsZero(directionToEnemy) || !canShoot || distToEnemy >= shootRange || fightStruggle > STRUGGLE_GIVE_UP)
    return;

  const NpcRules::Difficulty& row = NpcRules::DifficultyRow(difficulty);
  const bool grenadeRoll = Random::Range(0, row.grenadeRoll) == row.grenadeHit;
  const float closeDelay = Random::Range(row.delayMin, row.delayMax);
  // The reach is half the range, capped at 50 m: a range of 60 m allows a throw under 30 m, a
  // range of 300 m under 50 m.
  if (grenadeRoll && grenadeState == 0 && distToEnemy < std::min(shootRange, GRENADE_REACH) / 2.f) {
    StartRoutine(ThrowGrenade());
    fireRate = GRENADE_COUNTDOWN;
    return;
  }
  if (grenadeState == 1) return;
  const float delay = distToEnemy < shootRange / 4.f
                          ? closeDelay
                          : Random::Range(1.f, 5.f) * static_cast<float>(NpcRules::FarShotFactor(NpcManager::npcs.size()));
  // The countdown restarts before the line of fire is tested, so a blocked attempt costs a full
  // wait too.
  fireRate = NpcRules::ShotCountdown(delay, GetWeaponFireRate());
  Vector3 aim = NpcRules::Normalized(directionToEnemy);
  // A launcher aims higher the farther the target and the slower its projectile. At 100 m with a
  // bulletSpeed of 50 the lift is 100 / 500 = 0.2 on a direction of length 1. The test for a
  // positive speed keeps the division from zero.
  if (const Gadget* launcher = Launcher(item); launcher && launcher->bulletSpeed > 0)
    aim += Vector3::up * (distToEnemy / (static_cast<float>(launcher->bulletSpeed) * 10.f));
  const Vector3 noise(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
  if (obstacleCoolDown < 0.f) {
    const Vector3 from = weaponCam ? weaponCam->position() : at + Vector3::up * EyeHeight(crouch);
    const Vector3 line = (enemy->position() + Vector3::up * 1.5f) - from;
    // The ray stops 2 m short of the target. A hit starts the 3 s wait, during which later
    // attempts end at the check below.
    if (Physics::Raycast(at + Vector3::up * EyeHeight(crouch), line, line.magnitude() - 2.f, raycastMask)) {
      obstacleCoolDown = OBSTACLE_WAIT;
      return;
    }
  }
  if (obstacleCoolDown >= 0.f) return;
  // The host fires nothing here itself: the bullet comes from RpcShoot, with the noise already in
  // the text so that the copies share one direction.
  SendRpc(&NpcControl::RpcShoot, NpcRules::WriteShot(aim + noise * row.aimNoise));
  shootSlowdown = SHOT_SLOWDOWN;
}

// Here shootSlowdown is the pause between bursts. The ray follows the gun's own forward, not the
// line to the enemy, so it tests what the barrel points at; with an enemy at 60 m it covers 45 m.
bool NpcControl::CombatSeated() {
  const Transform* enemy = _Enemy.get();
  if (!enemy || obstacleCoolDown >= 0.f) return true;
  directionToEnemy = enemy->position() - transform().position();
  distToEnemy = directionToEnemy.magnitude();
  const Transform* gun = GetVehicleWeaponTransform();
  if (shootSlowdown >= 0.f || distToEnemy >= shootRange || !gun) return true;
  if (Physics::Raycast(gun->position(), gun->forward(), distToEnemy - SEATED_RAY_SHORTENING, raycastMask)) {
    obstacleCoolDown = OBSTACLE_WAIT;
    return false;
  }
  shootSlowdown = NpcRules::SeatedCadence(difficulty, Random::Source());
  // The seat's gun fires from the vehicle's own frame while the window is open.
  if (VehicleControl* vehicle = currentVehicle.get()) vehicle->LocalShoot(currentVehicleSeat);
  return true;
}

std::string NpcControl::GrenadeTemplate() const {
  const GameLibrary* library = GameLibrary::Instance;
  const size_t index = team == "Red" ? 1 : 0;
  if (!library || index >= library->grenades.size()) return {};
  return library->grenades[index].valid() ? library->grenades[index].name : std::string();
}

Vector3 NpcControl::GrenadeStart() const {
  const Transform* pivot = weaponCam.get();
  if (!pivot) return transform().position() + Vector3::up * 1.5f + transform().forward() * 2.f;
  return pivot->position() + pivot->forward() * 2.f - pivot->right() * 0.5f;
}

// State 1 is set before the first wait, so no second throw can start meanwhile. State 2 follows
// even when no grenade could be made, which uses up the bot's one throw.
Routine NpcControl::ThrowGrenade() {
  grenadeState = 1;
  if (CharacterGraphics* model = characterGraphics.get(); model && model->IsAnimInitialized())
    model->GetAnimator()->CrossFade("Throw", 0.1f);
  SendRpc(&NpcControl::RpcCallAnimation, std::string("Throw"));
  co_await Wait(0.5f);

  const std::string grenadeName = GrenadeTemplate();
  Object* object = grenadeName.empty() ? nullptr : Object::Instantiate(grenadeName, GrenadeStart(), Quaternion::identity);
  Grenade* grenade = object ? object->GetComponent<Grenade>() : nullptr;
  if (grenade) {
    grenade->theBotOwner = this;
    grenade->timer = GRENADE_FUSE;
    grenade->isDummy = false;
    const Transform* pivot = weaponCam.get();
    const Vector3 forward = pivot ? pivot->forward() : transform().forward();
    const Vector3 right = pivot ? pivot->right() : transform().right();
    // The pivot's pitch sets the strength f, which scales both the forward speed and the spin.
    // With f at 2 the throw is 8 m/s forward and 0.5 m/s to the right, before the bot's own
    // velocity is added.
    const float f = NpcRules::GrenadeStrength(pivot ? pivot->eulerAngles().x : 0.f);
    const Vector3 u = forward * 4.f * f + right * 0.5f;
    const Vector3 torque = right * f;
    if (Rigidbody* body = grenade->_rigid.get()) {
      body->SetVelocity(u + myRigidVel);
      body->maxAngularVelocity = MAX_GRENADE_SPIN;
      body->AddTorque(torque, ForceMode::Impulse);
    }
    const NpcRules::GrenadeThrow text{gameObject().name, object->transform().position(),
                                      object->transform().eulerAngles(), u, torque};
    SendRpc(&NpcControl::RpcGrenade, NpcRules::WriteGrenade(text));
  }
  co_await Wait(0.3f);
  grenadeState = 2;
}

// Needs a rigid body, which is used unchecked. Facing and moving are separate: a fighting bot can
// sidestep while it looks at its enemy, otherwise the body turns with its velocity.
void NpcControl::Move(float step) {
  Rigidbody& body = *myRigid;
  const Transform* enemy = _Enemy.get();
  if (enemy && !running && fightStruggle <= STRUGGLE_GIVE_UP) {
    if (!NpcRules::IsZero(directionToEnemy))
      if (Transform* pivot = weaponCam.get()) pivot->LookAt(enemy->position() + Vector3::up);
    // Flattened after the pivot has taken its pitch, so the body turns about the vertical alone.
    // CombatOnFoot rebuilds the vector before it aims with it.
    directionToEnemy.y = 0.f;
    if (!NpcRules::IsZero(directionToEnemy))
      body.SetRotation(NpcRules::Blend(body.rotation(), Quaternion::LookRotation(directionToEnemy), step * 5.f));
  } else if (!NpcRules::IsZero(Vector3(myRigidVel.x, 0.f, myRigidVel.z))) {
    TurnWithVelocity(step, 3.f);
  }
  if (NpcRules::IsZero(targetToMove)) return;
  float x = targetToMove.x, z = targetToMove.z;
  if (shootSlowdown > 0.f) {
    const float factor = crouch == 2 ? 0.f : 0.5f;
    x *= factor;
    z *= factor;
  }
  // Setting the velocity replaces the vertical part as well, so the last step's fall speed is
  // carried over with this step's gravity added. Any y in targetToMove is ignored.
  body.SetVelocity(Vector3(x, myRigidVel.y + Physics::gravity().y * step, z));
}

void NpcControl::FrameTail() {
  const float dt = Time::deltaTime;
  running = myRigidVel.sqrMagnitude() > RUNNING_SPEED_SQR && directionToEnemy.magnitude() > shootRange;
  if (running) crouch = 0;
  crouchTimer -= dt;
  repelDir = Vector3::MoveTowards(repelDir, Vector3::zero, 2.f * dt);
  // Setting health to 0 at once makes this condition false on the next frame, so the call is not
  // repeated while the body keeps falling.
  if (NpcRules::FellOut(transform().position().y, TerrainLevel()) && health > 0) {
    health = 0;
    SendRpc(&NpcControl::RpcKillMe);
  }
}
