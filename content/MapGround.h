#pragma once
#include "world/MapPicture.h"
#include "world/TerrainGrid.h"

// The ground of a map as its terrain mesh has it: the height map's luminance on the vertex
// grid, scaled and raised by the terrain's transform, and between vertices the plane of the
// mesh triangle that covers the point. Objects set on it stand where the match's collision
// mesh puts the ground.
class MapGround {
 public:
  MapGround(const MapPicture& heightMap, float terrainSize, float terrainHeight, float terrainLevel);

  // Clamped to the terrain's edge outside it.
  float HeightAt(float x, float z) const;
  // The upward normal of the ground's slope at a point, from heights `step` metres apart.
  Vector3 NormalAt(float x, float z, float step) const;

 private:
  float VertexHeight(int column, int row) const;

  TerrainGrid grid_;
  float size_, height_, level_;
};
