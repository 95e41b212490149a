/*
 * Gives the steps for one texel: its point on the terrain, the distance to what blocks the sun,
 * and the grey for that distance.
 */
#include "world/ShadowBake.h"

#include <algorithm>

#include "engine/image/Texture2D.h"
#include "engine/physics/Physics.h"

Vector3 ShadowBake::LocalPoint(const Texture2D& heightMap, int xSize, int zSize, int x, int z) {
  // Integer division gives a cell's texels one height: x = 9 reads column 1.
  const Color texel = heightMap.GetPixel(x / TEXELS_PER_CELL, z / TEXELS_PER_CELL);
  const float luminance = 0.299f * texel.r + 0.587f * texel.g + 0.114f * texel.b;
  const float cells = static_cast<float>(TEXELS_PER_CELL);
  // The axes run backwards from the centre: with xSize 10, x = 9 lies at 5 - 1.5 = 3.5.
  return Vector3(static_cast<float>(xSize / 2) - static_cast<float>(x) / cells, luminance,
                 static_cast<float>(zSize / 2) - static_cast<float>(z) / cells);
}

std::optional<float> ShadowBake::OccluderDistance(Vector3 origin, Vector3 towardSun) {
  const Vector3 direction = towardSun.normalized();
  RaycastHit hit;
  // The start moves forward and the length shrinks by the same amount, so the far end stays put.
  if (!Physics::Raycast(origin + direction * SELF_HIT, direction, hit, RAY_LENGTH - SELF_HIT)) return std::nullopt;
  return hit.distance + SELF_HIT;
}

Color ShadowBake::Shade(float distance) {
  // 25 m gives 0.5; from 37.5 m on the cap holds.
  const float v = std::clamp(distance / SHADE_DISTANCE, 0.f, DARKEST);
  return Color(v, v, v, 1.f);
}
