/*
 * Keeps the map singleton's registration, the editor's starting flags, the fallback team bases and
 * the choice of the active camera. Awake publishes Instance; Start makes the default flags only
 * when a KorvEditor exists, so a match gets none from here.
 */
#include "world/MapManager.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "world/KorvEditorCommands.h"

namespace {
// The flags a new map starts with in the editor.
struct DefaultFlag {
  const char* name;
  Vector3 position;
  Vector3 rotation;
};
constexpr DefaultFlag EDITOR_FLAGS[] = {
    {"A", {-100.f, 10.f, 100.f}, {0.f, 90.f, 0.f}},  {"B", {100.f, 10.f, 100.f}, {0.f, -90.f, 0.f}},
    {"C", {-100.f, 10.f, -100.f}, {0.f, 90.f, 0.f}}, {"D", {100.f, 10.f, -100.f}, {0.f, -90.f, 0.f}},
    {"E", {0.f, 10.f, 0.f}, {0.f, 90.f, 0.f}},
};
}  // namespace

MapManager::MapManager() = default;
MapManager::~MapManager() = default;

void MapManager::Awake() { Instance = this; }

void MapManager::Start() {
  if (KorvEditor::Instance) MakeEditorFlags();
}

void MapManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MapManager::MakeEditorFlags() {
  for (const DefaultFlag& flag : EDITOR_FLAGS) CreateFlag(flag.name, flag.position, flag.rotation);
}

void MapManager::EnsureTeamBases() {
  // Even one listed base stops this. Otherwise Red must be made first, since index 0 is the Red
  // base.
  if (!spawnPoints.empty()) return;
  for (const char* name : {RED_BASE, BLUE_BASE}) {
    Object* base = Object::Create(name);
    base->transform().SetParent(&transform(), false);
    spawnPoints.push_back(&base->transform());
  }
}

Camera* MapManager::GetActiveCamera() const {
  // A match takes precedence over the editor, even when its own camera is empty.
  if (GameManager* match = GameManager::Instance) return match->activeCamera.get();
  if (KorvEditor* editor = KorvEditor::Instance) return editor->cam.get();
  return nullptr;
}
