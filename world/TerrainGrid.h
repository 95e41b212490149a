#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "world/MapPicture.h"

// The terrain's vertex grid as plain arrays: (xSize + 1) x (zSize + 1) vertices stored row by
// row, vertex (column, row) at local (xSize / 2 - column, height, zSize / 2 - row), so column 0
// is the +x edge and row 0 the +z edge.
struct TerrainGrid {
  int xSize = MapPicture::GRID_SIZE;
  int zSize = MapPicture::GRID_SIZE;
  std::vector<Vector3> vertices;
  std::vector<Vector3> default_vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int32_t> triangles;

  int VertexIndex(int column, int row) const { return row * (xSize + 1) + column; }
  int vertexCount() const { return (xSize + 1) * (zSize + 1); }

  // Rebuilds every array from the two maps: heights from the height map's luminance, hard
  // ground (blue above 0.25) kept in the vertex colour's blue, every earlier mark cleared.
  void CreateShape(const MapPicture& heightMap, const MapPicture& colorMap);
  // Only the vertices' heights again from the height map, by the same rule.
  void SetHeights(const MapPicture& heightMap);

  // The sampling step of the point cloud for a terrain x scale: 8 minus its whole part;
  // its magnitude when negative. A step of 0 means the single vertex (0, 0).
  static int PointCloudStep(float terrainScaleX);
  // The (column, row) vertex indices the point cloud keeps, in grid order.
  std::vector<int> PointCloudIndices(float terrainScaleX) const;
};
