#pragma once
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

class Texture2D;

// The terrain shadow bake's rules: each grid cell is six texels a side, and a texel whose
// ray toward the sun meets something is grey by the distance to it.
struct ShadowBake {
  static constexpr int TEXELS_PER_CELL = 6;
  static constexpr int TEXELS_PER_FRAME = 7500;
  static constexpr int TEXELS_PER_APPLY = 100000;
  static constexpr float RAY_LENGTH = 2000.f;
  // Hits this close to the ray's start are the texel's own surface, not an occluder.
  static constexpr float SELF_HIT = 0.01f;
  static constexpr float SHADE_DISTANCE = 50.f;
  static constexpr float DARKEST = 0.75f;

  // Texel (x, z) in the terrain's local space: over grid position (x / 6, z / 6) at the
  // height map's luminance of the cell it lies in.
  static Vector3 LocalPoint(const Texture2D& heightMap, int xSize, int zSize, int x, int z);
  // The distance to the nearest occluder along the ray from `origin`, skipping what lies
  // within 1 cm of it; none when nothing is met within 2000 m.
  static std::optional<float> OccluderDistance(Vector3 origin, Vector3 towardSun);
  // Grey growing with the distance to the occluder, from 0 to at most 0.75.
  static Color Shade(float distance);
};
