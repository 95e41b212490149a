/*
 * Stages a row of soldiers ahead of the second spawn point and stands the scene camera in front of
 * them. Start resets the shared flags, leaves a director that outlives scene loads and launches
 * the match; the director's routine waits for the map, places everything and then raises the flag
 * that LinedUp returns. The flags are thread_local, so Start, the routine and LinedUp have to run
 * on one thread.
 */
#include "apps/client/SoldiersView.h"

#include <optional>
#include <string>

#include "apps/client/ViewStaging.h"
#include "content/GameLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "frontend/MyLog.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "world/MapManager.h"

namespace {
thread_local bool linedUp = false;
thread_local bool withConsole = false;

constexpr float SPACING = 1.7f;
constexpr float CAMERA_DISTANCE = 7.f;
constexpr float CAMERA_HEIGHT = 1.6f;
constexpr float CAMERA_FOV = 50.f;
// Clear of the base's own sandbags and walls.
constexpr float AHEAD_OF_BASE = 25.f;

// One place in the row. A crouch of 2 is the lying pose, which LineUp turns further from the
// camera than the others.
struct LinedUp {
  const char* team;
  int crouch;
  WeaponModel rifle;
};
constexpr LinedUp SOLDIERS[] = {{"Red", 0, WeaponModel::Kar98k},    {"Red", 1, WeaponModel::Kar98k},
                                {"Red", 2, WeaponModel::Kar98k},    {"Blue", 0, WeaponModel::M1Garand},
                                {"Blue", 1, WeaponModel::M1Garand}, {"Blue", 2, WeaponModel::M1Garand}};

// Where the camera stands from the line-up: with the sun at its back, so the soldiers are lit.
Vector3 TowardCamera(Vector3 fallback) {
  // A directional light's forward is the way its light travels, so the reverse, flattened, points
  // toward the sun: (0.6, -0.8, 0) gives (-1, 0, 0). A light shining almost straight down has no
  // usable heading and is passed over.
  for (const Light* light : Object::FindObjectsOfType<Light>()) {
    const Vector3 sun = light->transform().forward();
    const Vector3 level(sun.x, 0.f, sun.z);
    if (light->type == LightType::Directional && level.sqrMagnitude() > 1e-4f) return -level.normalized();
  }
  return fallback;
}

// Clear of the network ids the session hands out in a view's match.
constexpr int CONSOLE_ID_BASE = 900;

// A soldier in the state a deployed one has, with its rifle in hand.
void Deploy(const LinedUp& soldier, Vector3 at, Quaternion facing, int index) {
  Object* object = Object::Instantiate("Player", at, facing);
  object->name = "LineUp" + std::to_string(index);
  auto* player = object->GetComponent<PlayerControl>();
  // Only the console view registers the soldiers, under ids 900 to 905 for the six in the row.
  if (withConsole) PlayersManager::RegisterPlayer(std::to_string(CONSOLE_ID_BASE + index), player);
  player->SetupPlayer();
  player->team = soldier.team;
  player->crouch = soldier.crouch;
  player->ready = true;
  if (PlayerCombat* combat = player->GetPlayerCombat()) {
    combat->currInventoryType = static_cast<int>(InventoryType::weapon);
    combat->currWeaponID = static_cast<int>(soldier.rifle);
  }
}

// Lives across the scene loads of the launch; goes once the soldiers stand.
class LineUpDirector : public Component {
 public:
  void Start() override { StartRoutine(LineUp()); }

 private:
  // Null until the map exists and has at least two spawn points, so LineUp can use it as a wait
  // condition.
  static const Transform* BlueBase() {
    const MapManager* map = MapManager::Instance;
    return map && map->spawnPoints.size() > 1 ? map->spawnPoints[1].get() : nullptr;
  }

  Routine LineUp() {
    co_await WaitUntil([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap && BlueBase(); });
    // Dereferences the base unchecked, so it has to come after the wait above.
    auto groundStands = [] { return GroundUnder(BlueBase()->position()).has_value(); };
    co_await WaitUntil(groundStands);
    const Transform& base = *BlueBase();
    const Vector3 centre = base.position() + base.forward() * AHEAD_OF_BASE;
    const Vector3 toCamera = TowardCamera(base.forward());
    // Level and at right angles to toCamera, so the row runs across the picture.
    const Vector3 along = Vector3::Cross(Vector3::up, toCamera).normalized();
    // Three-quarters toward the camera; lying ones across its view, so they show whole.
    const Quaternion facing = Quaternion::LookRotation(Quaternion::AngleAxis(-35.f, Vector3::up) * toCamera);
    const Quaternion lying = Quaternion::LookRotation(Quaternion::AngleAxis(-70.f, Vector3::up) * toCamera);
    for (int i = 0; i < static_cast<int>(std::size(SOLDIERS)); ++i) {
      // 2.5 is the middle of indices 0 to 5, which centres the row: offsets run from -4.25 through
      // -0.85 and 0.85 to 4.25. It has to change with the number of soldiers.
      const float offset = (static_cast<float>(i) - 2.5f) * SPACING;
      // Each soldier gets the ground height of its own spot; where no ground is found it falls
      // back to the centre of the row.
      const Vector3 spot = GroundUnder(centre + along * offset).value_or(centre);
      Deploy(SOLDIERS[i], spot, SOLDIERS[i].crouch == 2 ? lying : facing, i);
    }

    const Vector3 ground = GroundUnder(centre).value_or(centre);
    StandSceneCamera(ground + toCamera * CAMERA_DISTANCE + Vector3::up * CAMERA_HEIGHT, ground + Vector3::up * 0.6f,
                     CAMERA_FOV);
    Log::Info("[hedgerow] soldiers lined up at " + GameUtility::GetVectorString(ground, 1));
    if (MyLog* console = MyLog::instance; withConsole && console) {
      console->ToggleLog();
      Log::Error("[hedgerow] an error shows in red");
      Log::Warning("[hedgerow] a warning shows in orange");
    }
    // Raised after the camera and console are set, because ClientViews reads it as the view being
    // ready.
    linedUp = true;
    Object::Destroy(&gameObject());
  }
};
}  // namespace

bool SoldiersView::LinedUp() { return linedUp; }

void SoldiersView::Start(bool console) {
  // Cleared before the launch, so a line-up from an earlier start on this thread does not count as
  // this one.
  linedUp = false;
  withConsole = console;
  Object* director = Object::Create("SoldiersView");
  Object::DontDestroyOnLoad(director);
  director->AddComponent<LineUpDirector>();
  GameLaunch{std::nullopt, std::string("Durareze")}.Start();
}
