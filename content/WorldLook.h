#pragma once
#include <memory>

#include "engine/core/Vector2.h"

class Material;
class Mesh;

// The meshes and materials of the world's small things: grass tufts, garden flowers, rain
// and snow, and the screen effects. Each is made once on a peer's thread and shared.
struct WorldLook {
  // A tuft of blades standing along +z (the grass turns +z to the ground's normal), about
  // 5 m wide and 1.2 m tall before the grass scales it; its normals look along +z so that it
  // is lit like the ground it grows on.
  static std::shared_ptr<Mesh> GrassTuft();
  // Reads the tufts' matrices from "meshMatrix"; snow settles on it.
  static std::shared_ptr<Material> GrassMaterial();
  // A few stems with blooms, standing along +z.
  static std::shared_ptr<Mesh> Flowers();
  static std::shared_ptr<Material> FlowersMaterial();
  // The guide of a garden around a building of this footprint: a ring of vertices 2 m out
  // from its walls, every one marked blue, with no triangles.
  static std::shared_ptr<Mesh> GardenGuide(Vector2 footprint);
  // A rain streak along +z, and a snowflake.
  static std::shared_ptr<Mesh> RainStreak();
  static std::shared_ptr<Material> RainMaterial();
  static std::shared_ptr<Mesh> SnowFlake();
  static std::shared_ptr<Material> SnowMaterial();
};
