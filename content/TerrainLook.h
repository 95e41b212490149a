#pragma once
#include <memory>

#include "match/SharedTypes.h"

class Material;

// The ground's material for a terrain condition: four tiled textures that the terrain blends
// by the map's colour map (1 bare earth, 2 mud under red paint, 3 grass under green paint,
// 4 the hard road under blue), darkened when wet, whitened under snow.
std::shared_ptr<Material> MakeTerrainMaterial(TerrainCondition ground);
