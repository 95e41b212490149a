#pragma once
#include <array>
#include <memory>

#include "engine/core/Color.h"

class Material;
class Texture2D;

// The picture a map folder keeps of its map. The editor camera's view when a backend draws
// it; where nothing draws (a headless run), the map seen from straight above, the terrain's
// colours laid by its colour map and shaded by its height map.
struct MapThumbnail {
  static constexpr int WIDTH = 300;
  static constexpr int HEIGHT = 200;

  // The ground's four colours: bare, under red paint, under green and under blue.
  using GroundColors = std::array<Color, 4>;
  // The mean colour of each of the material's four ground textures; a neutral brown for
  // one it lacks.
  static GroundColors GroundColorsOf(const Material* terrainMaterial);

  // WIDTH x HEIGHT, north (the map's +z edge) at the top and its +x edge on the right; the
  // middle of the square map fills the picture's width.
  static std::shared_ptr<Texture2D> TopDown(const Texture2D& heightMap, const Texture2D& colorMap,
                                            const GroundColors& ground);
};
