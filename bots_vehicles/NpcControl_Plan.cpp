// The host's plan for a bot, every 3 s: along its path or at its enemy, its stance and wanted
// velocity, its target; the choice of a path, the stuck timer and the bail-out from a
// damaged vehicle.
#include <vector>

#include "bots_vehicles/EntitiesPath.h"
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/NpcRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "match/PlayersManager.h"
#include "soldier/Gadget.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerControl.h"
#include "world/MapManager.h"

namespace {
constexpr float STRUGGLE_DISTANCE = 25.f;
constexpr float STRUGGLE_GIVE_UP = 5.f;
// With PATH_PATIENCE and the give-up value this forms a cycle. If findTargetCoolDown is 3, the
// struggle reads 3, 6, 9 and then 12, which resets to 0: the bot fights at 0 and 3 and follows its
// path at 6 and 9.
constexpr float STRUGGLE_RESET = 10.f;
constexpr float PATH_PATIENCE = 60.f;
constexpr float DRIVER_STUCK_SPEED = 2.f;

Vector3 Horizontal(Vector3 v) { return Vector3(v.x, 0.f, v.z); }

bool IsLauncher(const InventoryItem* item) {
  const Gadget* gadget = item ? item->gadget.get() : nullptr;
  return gadget && (gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust);
}

// The plan's scratch lists, kept between steps so that a step allocates nothing.
struct TargetScratch {
  // The two lists run in parallel: index i in both is the same soldier, so each candidate needs
  // its transform pushed along with it.
  std::vector<NpcRules::Candidate> candidates;
  std::vector<Transform*> transforms;
};
thread_local TargetScratch scratch;
}  // namespace

// A bot without a path gets a random one of its team; one that has a path, as when its patience
// ran out, gets the nearest, which may be the same again. Seated, or with no usable path on the
// map, it keeps what it has.
void NpcControl::ChooseNewPath() {
  const MapManager* map = MapManager::Instance;
  if (IsInVehicle() || !map || map->entitiesPath.empty()) return;
  const Vector3 at = transform().position();
  EntitiesPath* chosen = nullptr;
  std::vector<EntitiesPath*> ours;
  for (const Ref<EntitiesPath>& path : map->entitiesPath)
    if (path && !path->pathPoints.empty() && path->team == team) ours.push_back(path.get());
  if (ours.empty()) return;
  if (!myPath) {
    chosen = ours[static_cast<size_t>(Random::Range(0, static_cast<int>(ours.size())))];
  } else {
    float best = 0.f;
    for (EntitiesPath* path : ours) {
      // Measured to the path object's own position, not to its points; the nearest point is looked
      // for afterwards, so the bot can join midway.
      const float sqr = (path->transform().position() - at).sqrMagnitude();
      if (!chosen || sqr < best) {
        chosen = path;
        best = sqr;
      }
    }
  }
  myPath = chosen;
  reachedPathTimer = 0.f;
  currentPathPoint = 0;
  float best = 0.f;
  for (size_t i = 0; i < chosen->pathPoints.size(); ++i) {
    const Object* point = chosen->pathPoints[i].point.get();
    if (!point) continue;
    const float sqr = (point->transform().position() - at).sqrMagnitude();
    if (i == 0 || sqr < best) {
      currentPathPoint = static_cast<int>(i);
      best = sqr;
    }
  }
}

// Movement is planned with the target of the previous step and the new target is chosen last, so a
// fresh target steers the bot from the next step on.
void NpcControl::FindEnemies() {
  if (health < 1) {
    fightStruggle = 0.f;
    stuckTimer = 0.f;
    // The dead drop their aim and stop where they fell.
    _Enemy = nullptr;
    targetToMove = Vector3::zero;
    return;
  }
  if (IsInVehicle())
    PlanSeated();
  else
    PlanOnFoot();
  ChooseTarget();
}

void NpcControl::PlanSeated() {
  myPath = nullptr;
  const VehicleControl* vehicle = currentVehicle.get();
  const Transform* enemy = _Enemy.get();
  if (stuckTimer < 0.f) {
    // One draw serves both axes, so the escape runs along a diagonal: -2 gives (-2, 0, -2), and 0
    // gives no movement for this step.
    const auto r = static_cast<float>(Random::RangeInclusive(-2, 1));
    targetToMove = Vector3(r, 0.f, r);
  } else if (enemy && vehicle) {
    const Vector3 toEnemy = enemy->position() - vehicle->transform().position();
    targetToMove = Horizontal(toEnemy);
    distToEnemy = toEnemy.magnitude();
  } else {
    targetToMove = Vector3::zero;
  }
}

void NpcControl::PlanOnFoot() {
  const Transform* enemy = _Enemy.get();
  if (myPath) {
    // The cooldown value stands for the time since the last plan step. Reaching a point sets the
    // timer back, so 60 s counts per point and not for the whole path.
    reachedPathTimer += findTargetCoolDown;
    if (reachedPathTimer > PATH_PATIENCE) ChooseNewPath();
  }
  // A path bot that is not firing and has its enemy beyond 25 m builds up struggle; a burst, a
  // nearer enemy or the loss of its path clears it.
  if (myPath && isShooting <= 0.f && enemy && distToEnemy > STRUGGLE_DISTANCE) {
    fightStruggle += findTargetCoolDown;
    if (fightStruggle > STRUGGLE_RESET) fightStruggle = 0.f;
  } else {
    fightStruggle = 0.f;
  }

  const Vector3 at = transform().position();
  Vector3 heading;
  const bool engaging = enemy && fightStruggle <= STRUGGLE_GIVE_UP;
  if (engaging) {
    const Vector3 toEnemy = enemy->position() - at;
    heading = Horizontal(toEnemy);
    distToEnemy = toEnemy.magnitude();
    const NpcRules::Stance stance =
        NpcRules::EngageStance({crouch, crouchTimer}, distToEnemy, shootRange, Random::Source());
    crouch = stance.crouch;
    crouchTimer = stance.crouchTimer;
  } else if (const EntitiesPath* path = myPath.get()) {
    const auto& points = path->pathPoints;
    const auto pointAt = [&](int index) -> const Object* {
      return index >= 0 && static_cast<size_t>(index) < points.size() ? points[index].point.get() : nullptr;
    };
    if (const Object* point = pointAt(currentPathPoint)) {
      const Vector3 toPoint = Horizontal(point->transform().position() - at);
      heading = toPoint;
      // Reaching a point advances the index and the heading is retaken at once, so the bot need
      // not wait a step to turn. With three points, reaching index 2 makes it 3, which equals the
      // size and drops the path.
      if (toPoint.magnitude() < NpcRules::ReachRadius(currentPathPoint)) {
        ++currentPathPoint;
        reachedPathTimer = 0.f;
      }
    }
    if (static_cast<size_t>(currentPathPoint) >= points.size()) {
      currentPathPoint = static_cast<int>(points.size());
      myPath = nullptr;
    } else if (const Object* next = pointAt(currentPathPoint)) {
      heading = Horizontal(next->transform().position() - at);
      crouch = 0;
    }
  }

  const Vector3 right = transform().right();
  // The order is the priority: a push from a tank beats everything, then path, then direct
  // approach. A negative stuckTimer fails both middle tests and falls through to the random
  // direction that frees the bot.
  if (!NpcRules::IsZero(repelDir)) {
    targetToMove = NpcRules::Normalized(repelDir) * static_cast<float>(Random::RangeInclusive(6, 7));
    crouch = 0;
  } else if (myPath && stuckTimer >= 0.f) {
    targetToMove = NpcRules::Normalized(heading) * static_cast<float>(Random::RangeInclusive(4, 7)) +
                   right * Random::Range(-0.1f, 0.1f);
  } else if (engaging && !myPath && stuckTimer >= 0.f) {
    // Adds to the previous wanted velocity instead of replacing it, so the approach bends
    // gradually from step to step. The clamp at the end is what keeps the sum from growing.
    targetToMove += NpcRules::Normalized(heading) * static_cast<float>(Random::RangeInclusive(2, 3)) +
                    right * static_cast<float>(Random::RangeInclusive(-4, 3));
  } else {
    const auto x = static_cast<float>(Random::RangeInclusive(-4, 3));
    const auto z = static_cast<float>(Random::RangeInclusive(-4, 3));
    targetToMove = Vector3(x, myRigidVel.y, z);
  }
  targetToMove = NpcRules::ClampLength(targetToMove, NpcRules::StanceSpeedCap(crouch));
}

// Drivers and launcher carriers ask for vehicles first. With no bot listed the current target
// stays; otherwise a negative choice clears it.
void NpcControl::ChooseTarget() {
  if (NpcManager::npcs.size() == 0) return;
  const bool driver = IsInVehicle() && currentVehicleSeat == 0;
  const bool prefersVehicles = driver || IsLauncher(inventoryProp.get());
  scratch.candidates.clear();
  scratch.transforms.clear();
  NpcManager::npcs.ForEach([&](NpcControl& bot) {
    if (bot.team == team || bot.health < 1 || &bot == this) return;
    // A bot whose transform has a parent counts as riding in a vehicle.
    scratch.candidates.push_back({bot.transform().position(), bot.transform().parent() != nullptr});
    scratch.transforms.push_back(&bot.transform());
  });
  PlayersManager::players.ForEach([&](PlayerControl& player) {
    const Vector3 position = player.transform().position();
    // Players who are not ready or stand at the parking position are not in play, so they are left
    // out like teammates and the dead.
    if (!player.ready || position == PlayerControl::PARKING || player.team == team || player.Health() < 1) return;
    scratch.candidates.push_back({position, player.IsInVehicle()});
    scratch.transforms.push_back(&player.transform());
  });
  const int chosen = NpcRules::ChooseTarget(transform().position(), scratch.candidates, prefersVehicles,
                                            static_cast<bool>(myPath), shootRange);
  _Enemy = chosen < 0 ? nullptr : scratch.transforms[static_cast<size_t>(chosen)];
}

// Applies to bots with an even network id, and once each because of imRetired. At vehicle health
// 10 a gunner leaves while the driver in seat 0 stays until it falls below 3. Only the wanted id
// and seat change here; currentVehicle is left as it is.
void NpcControl::BailOut() {
  const VehicleControl* vehicle = currentVehicle.get();
  if (netId() % 2 != 0 || imRetired || !vehicle) return;
  if (vehicle->health < 3 || (vehicle->health <= 14 && currentVehicleSeat != 0)) {
    imRetired = true;
    currentVehicleId = 0;
    currentVehicleSeat = -1;
  }
}

// Drives stuckTimer, whose negative values make the plan pick random directions. A driver counts
// as stuck when slower than 2 m/s with its enemy out of range, so standing still to shoot does
// not; a vehicle without a rigid body reads as speed 0.
void NpcControl::UpdateStuck(float step) {
  if (const VehicleControl* vehicle = currentVehicle.get()) {
    const Rigidbody* tank = vehicle->GetComponent<Rigidbody>();
    const float speed = tank ? tank->velocity().magnitude() : 0.f;
    const bool stuckDriver = currentVehicleSeat == 0 && speed < DRIVER_STUCK_SPEED && distToEnemy > shootRange;
    stuckTimer = NpcRules::StuckSeated(stuckTimer, stuckDriver, step);
    return;
  }
  if (!myRigid) return;
  stuckTimer = NpcRules::StuckOnFoot(stuckTimer, myRigidVel.sqrMagnitude(), health > 0, step, Random::Source());
}
