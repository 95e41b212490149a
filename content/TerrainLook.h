#pragma once
#include <memory>

class Material;

// The ground's material: four tiled textures that the terrain blends by the map's colour map
// (1 bare earth, 2 mud under red paint, 3 grass under green paint, 4 the hard road under blue).
std::shared_ptr<Material> MakeTerrainMaterial();
