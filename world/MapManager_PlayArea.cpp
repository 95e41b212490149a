// The play area, the scene camera's place over it and the terrain's shadow bake. Until the
// play-area code fills these in, the scene camera stays where the terrain line put it and the
// ground keeps the plain lit shadow map.
#include "world/MapManager.h"

void MapManager::AdjustSceneCamera(Camera*) {}

Routine MapManager::BakeShadows() { co_return; }
