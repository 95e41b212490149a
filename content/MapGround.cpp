/*
 * Answers height and slope questions from a vertex grid that the constructor fills once. HeightAt
 * turns a position into fractional grid coordinates, picks one of the cell's two triangles and
 * blends its three VertexHeight values; NormalAt compares four HeightAt results.
 */
#include "content/MapGround.h"

#include "engine/core/Mathf.h"

MapGround::MapGround(const MapPicture& heightMap, float terrainSize, float terrainHeight, float terrainLevel)
    : size_(terrainSize), height_(terrainHeight), level_(terrainLevel) {
  grid_.CreateShape(heightMap, MapPicture::NewColorMap(grid_.xSize, grid_.zSize));
}

float MapGround::VertexHeight(int column, int row) const {
  return level_ + height_ * grid_.vertices[grid_.VertexIndex(column, row)].y;
}

float MapGround::HeightAt(float x, float z) const {
  // Vertex (column, row) lies at local (xSize / 2 - column, zSize / 2 - row).
  const float fc = Mathf::Clamp(static_cast<float>(grid_.xSize / 2) - x / size_, 0.f, static_cast<float>(grid_.xSize));
  // With zSize 100 and size_ 2, z = 10 gives 50 - 5 = 45: rows fall as z grows.
  const float fr = Mathf::Clamp(static_cast<float>(grid_.zSize / 2) - z / size_, 0.f, static_cast<float>(grid_.zSize));
  // On the far edge fc equals xSize; the last cell is used with u = 1, so column + 1 still exists.
  const int column = Mathf::Min(static_cast<int>(fc), grid_.xSize - 1);
  const int row = Mathf::Min(static_cast<int>(fr), grid_.zSize - 1);
  const float u = fc - static_cast<float>(column), t = fr - static_cast<float>(row);
  // Each cell is cut along the diagonal from (column + 1, row) to (column, row + 1).
  if (u + t <= 1.f) {
    const float h00 = VertexHeight(column, row);
    return h00 + u * (VertexHeight(column + 1, row) - h00) + t * (VertexHeight(column, row + 1) - h00);
  }
  // The other triangle is measured from its own corner; where u + t = 1 both formulas agree, so
  // the surface has no step.
  const float h11 = VertexHeight(column + 1, row + 1);
  return h11 + (1.f - u) * (VertexHeight(column, row + 1) - h11) + (1.f - t) * (VertexHeight(column + 1, row) - h11);
}

Vector3 MapGround::NormalAt(float x, float z, float step) const {
  const float dx = HeightAt(x + step, z) - HeightAt(x - step, z);
  const float dz = HeightAt(x, z + step) - HeightAt(x, z - step);
  // The samples lie 2 * step apart. With step 1, dx = 2 and dz = 0 the vector is (-2, 2, 0) before
  // scaling; step must be above 0.
  return Vector3(-dx, 2.f * step, -dz).normalized();
}
