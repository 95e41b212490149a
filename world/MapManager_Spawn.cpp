// Placing objects from their templates, with the naming and id rules of the map format.
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "world/Destructable.h"
#include "world/KorvEditorCommands.h"
#include "world/MapManager.h"
#include "world/SpawnRules.h"

// Looks through the cached templates from newest to oldest and asks SpawnRules only on a miss. A
// name without a placeable template gives nothing and isn't cached. The result is a copy, so it
// stays good when objectPrefabs grows.
std::optional<Prefab> MapManager::GetObjectPrefab(std::string_view name) {
  const std::string base = SpawnRules::BaseName(name);
  const std::string key = std::string(SpawnRules::TEMPLATE_FOLDER) + base;
  for (auto cached = objectPrefabs.rbegin(); cached != objectPrefabs.rend(); ++cached)
    if (cached->name == key && cached->valid()) return *cached;
  const std::optional<std::string> registered = SpawnRules::PlaceableTemplate(base);
  if (!registered) return std::nullopt;
  objectPrefabs.push_back(Prefab{*registered});
  return objectPrefabs.back();
}

// Null means an unknown template or a failed copy, and in both cases spawnedId and the lists are
// untouched.
Object* MapManager::SpawnObject(std::string_view name, Vector3 position, Vector3 eulerAngles, Vector3 scale,
                                std::optional<std::string_view> command, bool duplicate) {
  const std::optional<Prefab> prefab = GetObjectPrefab(name);
  if (!prefab) return nullptr;
  Object* placed = Object::Instantiate(prefab->name, position, Quaternion::Euler(eulerAngles));
  if (!placed) return nullptr;
  placed->transform().SetLocalScale(scale);

  // The cut relies on the template's name starting with TEMPLATE_FOLDER.
  const std::string templateName = prefab->name.substr(SpawnRules::TEMPLATE_FOLDER.size());
  const SpawnRules::Naming naming = SpawnRules::NameSpawned(name, templateName, spawnedId, duplicate);
  placed->name = naming.name;
  // NameSpawned returns the next counter value, which must be stored or the following object would
  // be named from the old one.
  spawnedId = naming.spawnedId;

  if (Destructable* breakable = placed->GetComponent<Destructable>())
    if (SpawnRules::ListsDestructable(scale)) destructables.push_back(breakable);
  if (command && !command->empty()) KorvEditor::SetObjectCmd(*placed, *command);
  // BakeShadows finds its trees in this list and MapOptimizer its cubes.
  spawnedObjects.push_back(placed);
  return placed;
}
