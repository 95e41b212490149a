// The undo list: object moves, placements and deletions, and terrain brush strokes, newest
// taken back first.
#include <algorithm>

#include "bots_vehicles/EntitiesPath.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Object.h"
#include "engine/image/Texture2D.h"
#include "world/MapManager.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainManager.h"

namespace {
// The newest placed object of that name.
Object* LastPlaced(const MapManager& map, const std::string& name) {
  // Walking from the back makes the later of two objects with the same name win. Entries whose
  // object is gone are passed over.
  for (auto entry = map.spawnedObjects.rbegin(); entry != map.spawnedObjects.rend(); ++entry)
    if (Object* object = entry->get(); object && object->name == name) return object;
  return nullptr;
}

void RestorePixels(Texture2D& map, const Texture2D& snapshot) {
  // The sizes must agree before the pixels are copied, so a map that has changed size since the
  // snapshot goes back to the old one first.
  if (map.width() != snapshot.width() || map.height() != snapshot.height())
    map.Reinitialize(snapshot.width(), snapshot.height());
  map.SetPixels32(snapshot.GetPixels32());
  map.Apply();
}
}  // namespace

// Drops the oldest entry once the list is over the limit: at UNDO_LIMIT + 1 entries, one call
// brings it back to UNDO_LIMIT.
void KorvEditorController::TrimUndoList() {
  // One entry a frame: a user action records at most one.
  if (undoList.size() > UNDO_LIMIT) undoList.erase(undoList.begin());
}

void KorvEditorController::UndoMe() {
  // With an object selected, the first undo just deselects it and takes nothing from the list.
  if (selectedObject) {
    ObjectDeselect();
    return;
  }
  if (undoList.empty()) return;
  // The entry leaves the list before it is applied, so it is used up even when its object or map
  // can no longer be found.
  const UndoAction entry = std::move(undoList.back());
  undoList.pop_back();
  MapManager* map = MapManager::Instance;
  TerrainManager* terrain = TerrainManager::Instance;
  switch (entry.undoType) {
    case UndoType::undoObjectTransform:
      // Objects are found by name and not by pointer, because undoing a deletion creates a new
      // object and a stored pointer would not lead to it.
      if (Object* object = map ? LastPlaced(*map, entry.undoObjId) : nullptr) {
        Transform& pose = object->transform();
        pose.SetPosition(entry.undoObjPos);
        pose.SetEulerAngles(entry.undoObjRot);
        pose.SetLocalScale(entry.undoObjScale);
      }
      break;
    case UndoType::undoObjectSpawn:
      if (Object* object = map ? LastPlaced(*map, entry.undoObjId) : nullptr) {
        // As in ObjectDelete, both lists drop their entries while the pointers are still valid,
        // and the object is destroyed last.
        if (const EntitiesPath* path = object->GetComponent<EntitiesPath>())
          std::erase_if(map->entitiesPath, [path](const Ref<EntitiesPath>& listed) { return listed.get() == path; });
        std::erase_if(map->spawnedObjects, [object](const Ref<Object>& listed) { return listed.get() == object; });
        Object::Destroy(object);
      }
      break;
    case UndoType::undoObjectDelete:
      // The final true keeps this spawn out of the undo list.
      SpawnObject(entry.undoObjId, entry.undoObjPos, entry.undoObjRot, entry.undoObjScale, false, entry.undoObjCmd,
                  true);
      break;
    case UndoType::undoSculpt:
      if (terrain && terrain->terrainHeightMap && entry.undoLastSculpt) {
        RestorePixels(*terrain->terrainHeightMap, *entry.undoLastSculpt);
        // Restoring the pixels changes the map alone; the terrain's shape has to be rebuilt from
        // it.
        terrain->CreateShape();
      }
      break;
    case UndoType::undoPaint:
      if (terrain && terrain->terrainColorMap && entry.undoLastPaint) {
        RestorePixels(*terrain->terrainColorMap, *entry.undoLastPaint);
        terrain->GeneratePointCloud();
        if (TerrainDetailsManager* grass = TerrainDetailsManager::Instance) grass->GenerateDetails();
      }
      break;
  }
}
