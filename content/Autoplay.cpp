#include "content/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/PlayerVehicleRules.h"
#include "world/MapManager.h"

namespace {
constexpr std::array<std::string_view, 4> ON_FOOT = {"assault", "medic", "support", "scout"};
// A goal this near is reached; one not reached in this time is given up.
constexpr float GOAL_REACHED = 4.f;
constexpr float GOAL_PATIENCE = 30.f;
// Team-match goals lie this far around the own base.
constexpr float WANDER_RADIUS = 40.f;
// The look axis per degree of the turn still to make, and its most a frame.
constexpr float TURN_GAIN = 0.05f;
constexpr float MAX_TURN_AXIS = 1.f;
// Facing farther off the goal than this, the soldier turns on the spot.
constexpr float WALK_CONE = 60.f;
constexpr float WALK_LOGGED = 10.f;

constexpr float SIGHT_RANGE = 60.f;
// Where a soldier is aimed at, above its feet.
constexpr float CHEST = 1.2f;

// The chest of the nearest living enemy that nothing hides from `eye` within range.
std::optional<Vector3> EnemyInSight(const PlayerControl& local, Vector3 eye) {
  std::optional<Vector3> best;
  float bestDistance = SIGHT_RANGE;
  const auto consider = [&](const Object& enemy, const std::string& team, int health) {
    if (team == local.team || team == "Lobby" || health <= 0) return;
    const Vector3 chest = enemy.transform().position() + Vector3::up * CHEST;
    const float distance = Vector3::Distance(eye, chest);
    if (distance >= bestDistance) return;
    RaycastHit hit;
    const bool hidden = Physics::Linecast(eye, chest, hit, ~LayerMask::GetMask({"Player", "Bullet", "Body"})) &&
                        hit.collider && &hit.collider->transform().root().gameObject() != &enemy;
    if (hidden) return;
    best = chest;
    bestDistance = distance;
  };
  for (PlayerControl* player : PlayersManager::players.Values())
    if (player != &local && player->ready) consider(player->gameObject(), player->team, player->Health());
  for (NpcControl* bot : NpcManager::npcs.Values()) consider(bot->gameObject(), bot->team, bot->health);
  return best;
}

Button* DeployButton(const GameManager& match) {
  const Image* fill = match.respawnButtStats.get();
  const Transform* button = fill ? fill->transform().parent() : nullptr;
  return button ? button->gameObject().GetComponent<Button>() : nullptr;
}

void PressClassButton(const GameManager& match, std::string_view role) {
  for (const Ref<Button>& button : match.classSelectionButts)
    if (button && StringUtil::Contains(StringUtil::ToLower(button->gameObject().name), role)) {
      button->onClick.Invoke();
      return;
    }
}
// The turn in degrees (-180..180) from `yaw` to the heading toward `to`.
float TurnToward(float yaw, Vector3 from, Vector3 to) {
  const float heading = std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg;
  return std::fmod(heading - yaw + 540.f, 360.f) - 180.f;
}
}  // namespace

void Autoplay::BoardNearbyTank(const PlayerControl& local) {
  PlayerVehicle* seat = local.GetPlayerVehicle();
  if (local.myClass != ClassRole::tanker || !seat || seat->currentVehicleId != 0 || seat->IsBusyWithVehicle()) return;
  const VehicleControl* tank = GameUtility::GetClosestVehicle(local.transform().position());
  if (!tank ||
      Vector3::Distance(tank->transform().position(), local.transform().position()) >= PlayerVehicleRules::ENTER_DISTANCE)
    return;
  if (!boardingLogged_) {
    boardingLogged_ = true;
    Log::Info("[autoplay] " + local._playerID + " boards " + tank->gameObject().name);
  }
  seat->GetInOutVehicle();
}

void Autoplay::Begin(AutoplayOrders orders) {
  Object* player = Object::Create("Autoplay");
  Object::DontDestroyOnLoad(player);
  player->AddComponent<Autoplay>()->orders_ = std::move(orders);
}

void Autoplay::Say() {
  PlayerHUD* hud = PlayerControl::Local->GetPlayerHud();
  if (!deployed_ || said_ >= orders_.say.size() || !hud || hud->chatCoolDown >= 0.f) return;
  hud->ChatFilter(orders_.say[said_++]);
  // By its number: a line may hold the admin code, which is never logged.
  Log::Info("[autoplay] typed chat line " + std::to_string(said_));
}

void Autoplay::Update() {
  const GameManager* match = GameManager::Instance;
  PlayerControl* local = PlayerControl::Local;
  if (!match || !local) {
    wantedClass_.reset();
    classTaken_ = wasReady_ = false;
    HoldFire(false);
    return;
  }
  if (local->ready != wasReady_) {
    wasReady_ = local->ready;
    deployed_ |= wasReady_;
    Log::Info("[autoplay] " + local->_playerID +
              (wasReady_ ? " deployed at " + GameUtility::GetVectorString(local->transform().position(), 0)
                         : std::string(" is out of play")));
    goal_.reset();
    deployedAt_ = local->transform().position();
    walkLogged_ = false;
  }
  Say();
  if (local->ready) {
    if (orders_.standStill) return;
    BoardNearbyTank(*local);
    // It stands to fight and while seated; with no enemy in sight it walks on.
    if (Fight(*local) || local->IsInVehicle()) {
      Stand();
    } else {
      Walk(*local);
    }
    return;
  }
  HoldFire(false);
  Stand();
  const CanvasGroup* bar = match->bottomBanner.get();
  if (!local->doneLoadingMap || !bar || bar->alpha < 1.f) return;
  if (!classTaken_) {
    classTaken_ = ChooseClass(*match, *local);
    return;
  }
  Button* deploy = DeployButton(*match);
  if (deploy && deploy->interactable && local->respawnTimer <= 0.f) deploy->onClick.Invoke();
}

bool Autoplay::ChooseClass(const GameManager& match, const PlayerControl& local) {
  if (!wantedClass_) {
    // A tanker stays one; every other soldier takes a class on foot.
    wantedClass_ = local.myClass == ClassRole::tanker
                       ? std::string("tanker")
                       : std::string(ON_FOOT[static_cast<size_t>(Random::Range(0, static_cast<int>(ON_FOOT.size())))]);
    Log::Info("[autoplay] " + local._playerID + " chooses the " + *wantedClass_ + " class");
  }
  // The class buttons answer only once their cool-down is over, so a press that finds it
  // running is made again; the answer may be another class where the class caps say so.
  const bool answers = match.ClassButtonsAnswer();
  PressClassButton(match, *wantedClass_);
  return answers || EnumName(local.myClass) == *wantedClass_;
}

void Autoplay::OnDisable() {
  HoldFire(false);
  Stand();
}

void Autoplay::HoldFire(bool hold) {
  if (hold == firing_) return;
  firing_ = hold;
  if (hold) {
    VirtualInput::SetButtonDown("Q");
  } else {
    VirtualInput::SetButtonUp("Q");
  }
}

bool Autoplay::Fight(PlayerControl& local) {
  const Object* pivot = local.camParent.get();
  const Vector3 eye = pivot ? pivot->transform().position() : local.transform().position() + Vector3::up * CHEST;
  const std::optional<Vector3> enemy = EnemyInSight(local, eye);
  if (enemy) {
    // The look a player's drag would give: pitch down positive, yaw 0..360.
    const Vector3 angles = Quaternion::LookRotation(*enemy - eye).eulerAngles();
    local._lookDir = Vector2(angles.x > 180.f ? angles.x - 360.f : angles.x, angles.y);
  }
  HoldFire(enemy.has_value());
  return enemy.has_value();
}

void Autoplay::Walk(const PlayerControl& local) {
  const Vector3 here = local.transform().position();
  const Vector3 flat(here.x, 0.f, here.z);
  goalTime_ += Time::deltaTime;
  if (!goal_ || Vector3::Distance(flat, *goal_) < GOAL_REACHED || goalTime_ > GOAL_PATIENCE) {
    goal_.reset();
    goalTime_ = 0.f;
    if (const auto next = NextGoal(local)) {
      goal_ = Vector3(next->first.x, 0.f, next->first.z);
      if (next->second != goalName_) Log::Info("[autoplay] " + local._playerID + " heads for " + next->second);
      goalName_ = next->second;
    }
  }
  if (!goal_) {
    Stand();
    return;
  }
  // The look axis turns the view, and the body follows the view; the stick walks forward.
  const float turn = TurnToward(local._lookDir.y, flat, *goal_);
  VirtualInput::SetAxis("Mouse X", std::clamp(turn * TURN_GAIN, -MAX_TURN_AXIS, MAX_TURN_AXIS));
  VirtualInput::SetAxis("Vertical", std::fabs(turn) < WALK_CONE ? 1.f : 0.f);
  if (!walkLogged_ && Vector3::Distance(here, deployedAt_) >= WALK_LOGGED) {
    walkLogged_ = true;
    Log::Info("[autoplay] " + local._playerID + " walked 10 m from its deploy");
  }
}

void Autoplay::Stand() {
  VirtualInput::SetAxisZero("Mouse X");
  VirtualInput::SetAxisZero("Vertical");
}

std::optional<std::pair<Vector3, std::string>> Autoplay::NextGoal(const PlayerControl& local) const {
  const MapManager* map = MapManager::Instance;
  const GameManager* match = GameManager::Instance;
  if (!map || !match) return std::nullopt;
  const Vector3 here = local.transform().position();
  if (match->matchType == MatchType::conquest) {
    const std::vector<const MapManager::Flag*> held = map->FlagsHeldBy(local.team);
    const MapManager::Flag* nearest = nullptr;
    float best = Mathf::Infinity;
    for (const MapManager::Flag& flag : map->flags) {
      const Object* pole = flag.flagTransform.get();
      if (!pole || std::find(held.begin(), held.end(), &flag) != held.end()) continue;
      const float distance = Vector3::Distance(pole->transform().position(), here);
      if (distance < best) {
        best = distance;
        nearest = &flag;
      }
    }
    if (nearest) return std::make_pair(nearest->flagTransform->transform().position(), nearest->flagTransform->name);
  }
  const size_t side = local.team == MapManager::RED_BASE ? 0 : 1;
  const Transform* base = side < map->spawnPoints.size() ? map->spawnPoints[side].get() : nullptr;
  if (!base) return std::nullopt;
  const Vector3 around(Random::Range(-WANDER_RADIUS, WANDER_RADIUS), 0.f, Random::Range(-WANDER_RADIUS, WANDER_RADIUS));
  return std::make_pair(base->position() + around, std::string("a point near its base"));
}
