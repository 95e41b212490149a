// Team bases and capture flags as the map's lines pose them.
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "world/MapManager.h"

namespace {
// What players see and press: a team base's button, a flag's pole with its cloth, its button
// and its minimap marker. The flags' and markers' own code takes these over.
void MakeNationButton(NationID) {}
void DressFlag(MapManager::Flag&) {}
}  // namespace

void MapManager::CreateNation(NationID nation, Vector3 position, Vector3 eulerAngles, Vector3 scale) {
  const size_t index = nation == NationID::GER ? 0 : 1;
  if (index >= spawnPoints.size()) return;
  Transform* base = spawnPoints[index].get();
  if (!base) return;
  base->SetPositionAndRotation(position, Quaternion::Euler(eulerAngles));
  base->SetLocalScale(scale);
  MakeNationButton(nation);
}

void MapManager::CreateFlag(std::string_view flagName, Vector3 position, Vector3 eulerAngles) {
  Object* object = Object::Create(flagName);
  Transform* parent = flagsParent ? flagsParent.get() : &transform();
  object->transform().SetParent(parent, false);
  object->transform().SetPositionAndRotation(position, Quaternion::Euler(eulerAngles));
  Flag flag;
  flag.flagTransform = object;
  DressFlag(flag);
  flags.push_back(std::move(flag));
  flagsDefaultPos.push_back(position);
  flagsDefaultRot.push_back(eulerAngles);
}
