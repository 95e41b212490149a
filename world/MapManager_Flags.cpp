// Team bases and capture flags as the map's lines pose them, their buttons on the deploy
// map and the spawn choice those buttons make.
#include <initializer_list>

#include "engine/anim/Cloth.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/Minimap.h"
#include "soldier/PlayerControl.h"
#include "world/CaptureRules.h"
#include "world/FlagUI.h"
#include "world/MapManager.h"

namespace {
constexpr float CLOTH_YAW = -135.f;
// The pole stands at a random whole angle in -90..89 degrees.
constexpr int POLE_YAW_MIN = -90;
// The integer Random::Range leaves its end out, so 89 is the largest angle drawn.
constexpr int POLE_YAW_END = 90;

// The child reached by the indices in turn, or none when the template lacks it.
Transform* ChildAt(Transform& root, std::initializer_list<int> path) {
  Transform* at = &root;
  for (const int index : path) {
    // Each step is checked against the child count, and a null from an earlier step ends the walk.
    // For {2, 3, 0} on a root with two children, the first index already fails and the result is
    // null.
    if (!at || index >= at->childCount()) return nullptr;
    at = at->GetChild(index);
  }
  return at;
}

// A missing child and a missing component both come back as null, so callers need a single check.
template <class T>
T* ComponentAt(Transform& root, std::initializer_list<int> path) {
  Transform* at = ChildAt(root, path);
  return at ? at->gameObject().GetComponent<T>() : nullptr;
}

// The local player may pick a spawn point: its countdown is over and the deploy bar is up.
PlayerControl* ChoosingLocalPlayer() {
  const GameManager* match = GameManager::Instance;
  PlayerControl* local = PlayerControl::Local;
  if (!match || !local || local->respawnTimer > 0.f) return nullptr;
  const CanvasGroup* banner = match->bottomBanner.get();
  // The banner has to be fully opaque. At an alpha of 0.9, while it is still fading, a press is
  // ignored.
  if (!banner || banner->alpha < 1.f) return nullptr;
  return local;
}
}  // namespace

// The base is an existing spawn point that gets moved, not a new object. GER takes slot 0 and any
// other nation slot 1, the same slots PressNationButton reads. If the slot is absent or its object
// is gone, no button is made either.
void MapManager::CreateNation(NationID nation, Vector3 position, Vector3 eulerAngles, Vector3 scale) {
  const size_t index = nation == NationID::GER ? 0 : 1;
  if (index >= spawnPoints.size()) return;
  Transform* base = spawnPoints[index].get();
  if (!base) return;
  base->SetPositionAndRotation(position, Quaternion::Euler(eulerAngles));
  base->SetLocalScale(scale);
  MakeNationButton(nation);
}

// The child indices follow the layout of the nation template, so reordering its children breaks
// these lookups. A part that isn't found stays null in the record, and UpdateNationButtons checks
// for that before using it.
void MapManager::MakeNationButton(NationID nation) {
  if (!nationPrefab.valid() || !flagsUIParent) return;
  Object* copy = Object::Instantiate(nationPrefab.name, flagsUIParent.get());
  if (!copy) return;
  copy->name = "nation_Butt_" + EnumName(nation);
  Transform& root = copy->transform();
  NationUI record;
  record.nationID = nation;
  record.button = copy->GetComponent<Button>();
  record.canvasGroup = copy->GetComponent<CanvasGroup>();
  record.rect = copy->GetComponent<RectTransform>();
  record.flag = ComponentAt<RawImage>(root, {1, 0});
  record.tankRect = ComponentAt<RectTransform>(root, {2});
  record.tankLine = ComponentAt<RectTransform>(root, {2, 0});
  record.tankCountRect = ComponentAt<RectTransform>(root, {2, 3});
  record.tankCount = ComponentAt<Text>(root, {2, 3, 0});
  if (RawImage* flag = record.flag.get()) GameUtility::SetFlagImg(*flag, nation, false);
  if (Button* button = record.button.get()) {
    // The listener holds a Ref instead of a bare this, so a click that arrives after the map
    // manager is gone does nothing.
    Ref<MapManager> self = this;
    button->onClick.AddListener([self] {
      if (MapManager* map = self.get()) map->PressNationButton();
    });
  }
  nations.push_back(std::move(record));
}

// Builds the flag object, its pole and cloth, its deploy button and its minimap marker. Without a
// pole template the flag still exists and can be captured and chosen; it merely has no cloth or
// material.
void MapManager::CreateFlag(std::string_view flagName, Vector3 position, Vector3 eulerAngles) {
  Object* object = Object::Create(flagName);
  Transform* parent = flagsParent ? flagsParent.get() : &transform();
  object->transform().SetParent(parent, false);
  // The world pose is set after parenting, so an offset on the parent doesn't shift the flag away
  // from the map's coordinates.
  object->transform().SetPositionAndRotation(position, Quaternion::Euler(eulerAngles));
  Flag flag;
  flag.flagTransform = object;
  if (flagsPolePrefab.valid()) {
    if (Object* pole = Object::Instantiate(flagsPolePrefab.name, &object->transform())) {
      pole->transform().SetLocalPosition(Vector3::zero);
      pole->transform().SetEulerAngles(
          Vector3(0.f, static_cast<float>(Random::Range(POLE_YAW_MIN, POLE_YAW_END)), 0.f));
      if (Transform* clothObject = ChildAt(pole->transform(), {0})) {
        flag.flagCloth = clothObject->gameObject().GetComponent<Cloth>();
        if (auto* renderer = clothObject->gameObject().GetComponent<MeshRenderer>())
          flag.flagMaterial = renderer->material();
        if (Cloth* cloth = flag.flagCloth.get()) cloth->SetEnabled(false);
        // Set after the pole's random turn and as a world angle, so the cloth of each flag points
        // the same way however its pole is turned.
        clothObject->SetEulerAngles(Vector3(0.f, CLOTH_YAW, 0.f));
      }
    }
  }
  // The flag must be in the list before MakeFlagButton runs, because that method takes the last
  // index as the flag's own.
  flags.push_back(std::move(flag));
  MakeFlagButton(flagName);
  if (const GameManager* match = GameManager::Instance)
    if (Minimap* minimap = match->minimap.get())
      minimap->CreateMapObject(minimap->uiFlagPrefab, object->transform(), nullptr, nullptr);
  // These two lists grow by one entry per flag, in step with flags, so one index serves all three.
  flagsDefaultPos.push_back(position);
  flagsDefaultRot.push_back(eulerAngles);
}

void MapManager::MakeFlagButton(std::string_view flagName) {
  if (!flagsPrefab.valid() || !flagsUIParent) return;
  Object* copy = Object::Instantiate(flagsPrefab.name, flagsUIParent.get());
  if (!copy) return;
  copy->name = "flags_Butt_" + std::string(flagName);
  auto* marker = copy->GetComponent<FlagUI>();
  if (!marker) return;
  if (Text* label = marker->_name.get()) label->text = std::string(flagName);
  if (Button* button = marker->button.get()) {
    Ref<MapManager> self = this;
    // The listener keeps an index and not a pointer, since flags may reallocate as more flags are
    // added. With three flags in the list, the newest button gets index 2.
    const size_t index = flags.size() - 1;
    button->onClick.AddListener([self, index] {
      if (MapManager* map = self.get()) map->PressFlagButton(index);
    });
  }
  flagsUI.emplace_back(marker);
}

RoutineHandle MapManager::AdjustFlagPoles() { return StartRoutine(GroundFlagPoles()); }

// Grounds one pole per frame to spread the raycasts out.
Routine MapManager::GroundFlagPoles() {
  for (size_t i = 0; i < flags.size(); ++i) {
    co_await NextFrame();
    // The list can shrink or reallocate while the routine is suspended, so the bound is tested
    // again and the flag is looked up afresh.
    if (i < flags.size()) GroundFlagPole(flags[i]);
  }
}

// Moves only the pole, which is the cloth's parent. The flag object keeps its mapped position,
// which the spawn choice and FlagAt use. For a flag at height 12 over ground at 9.5, the pole
// drops to 9.5 and the flag stays at 12. If the ray hits nothing, the pole stays put.
void MapManager::GroundFlagPole(const Flag& flag) {
  const Object* object = flag.flagTransform.get();
  const Cloth* cloth = flag.flagCloth.get();
  if (!object || !cloth || !cloth->transform().parent()) return;
  RaycastHit hit;
  if (Physics::Raycast(object->transform().position(), Vector3::down, hit))
    cloth->transform().parent()->SetPosition(hit.point);
}

// The player's own team decides the base, not the button pressed, so no nation is passed in. A
// player still in the lobby has no base to choose.
void MapManager::PressNationButton() {
  PlayerControl* local = ChoosingLocalPlayer();
  if (!local || local->team == "Lobby") return;
  const size_t own = local->team == RED_BASE ? 0 : 1;
  const Transform* base = own < spawnPoints.size() ? spawnPoints[own].get() : nullptr;
  if (base) local->SetChoosenSpawnPos(base->position(), base->eulerAngles());
}

void MapManager::PressFlagButton(size_t index) {
  PlayerControl* local = ChoosingLocalPlayer();
  if (!local || index >= flags.size()) return;
  const Object* object = flags[index].flagTransform.get();
  // Ownership is tested at the moment of the click, so a flag lost since the button was drawn
  // can't be chosen.
  if (object && CaptureRules::HeldBy(flags[index].flagFill, local->team))
    local->SetChoosenSpawnPos(object->transform().position(), object->transform().eulerAngles());
}

// The pointers lead into flags itself and hold only until that list next changes, so use them at
// once and don't store them.
std::vector<const MapManager::Flag*> MapManager::FlagsHeldBy(std::string_view team) const {
  std::vector<const Flag*> held;
  for (const Flag& flag : flags)
    if (flag.flagTransform && CaptureRules::HeldBy(flag.flagFill, team)) held.push_back(&flag);
  return held;
}

// Compares positions with ==, without a search radius, so pass a position taken from the flag
// itself, such as the one PressFlagButton hands to the player. Null means no flag stands there.
const MapManager::Flag* MapManager::FlagAt(Vector3 position) const {
  for (const Flag& flag : flags)
    if (const Object* object = flag.flagTransform.get(); object && object->transform().position() == position)
      return &flag;
  return nullptr;
}
