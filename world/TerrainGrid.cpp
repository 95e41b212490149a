/*
 * Turns the height and colour maps into the vertex, colour and triangle arrays of the ground, and
 * picks the vertices that the point cloud samples. CreateShape must run before SetHeights, which
 * only rewrites heights in arrays that already have the grid's size.
 */
#include "world/TerrainGrid.h"

#include <cmath>
#include <cstdlib>

void TerrainGrid::CreateShape(const MapPicture& heightMap, const MapPicture& colorMap) {
  const int count = vertexCount();
  vertices.assign(count, Vector3::zero);
  uv.assign(count, Vector2::zero);
  colors.assign(count, Color(0, 0, 0, 0));
  for (int row = 0; row <= zSize; ++row) {
    for (int column = 0; column <= xSize; ++column) {
      const int index = VertexIndex(column, row);
      const Color texel = colorMap.At(column, row);
      if (MapPicture::IsHardGround(texel)) colors[index].b = texel.b;
      const float height = heightMap.HeightAt(column, row);
      // With xSize 200, column 0 stands at x = 100 and column 200 at -100. The halves are integer
      // divisions, so an odd size sits half a cell off centre.
      vertices[index] = Vector3(static_cast<float>(xSize / 2 - column), height, static_cast<float>(zSize / 2 - row));
      uv[index] = Vector2(static_cast<float>(column) / xSize, static_cast<float>(row) / zSize);
    }
  }
  // The undug shape; SetHeights leaves it alone.
  default_vertices = vertices;
  triangles.clear();
  triangles.reserve(static_cast<size_t>(6) * xSize * zSize);
  for (int row = 0; row < zSize; ++row) {
    for (int column = 0; column < xSize; ++column) {
      const int v = VertexIndex(column, row);
      // With xSize 4 the first cell gives (0, 5, 1) and (1, 5, 6). Both run the same way round;
      // swapping two corners would turn that triangle's normal downward.
      triangles.insert(triangles.end(), {v, v + xSize + 1, v + 1, v + 1, v + xSize + 1, v + xSize + 2});
    }
  }
}

void TerrainGrid::SetHeights(const MapPicture& heightMap) {
  // Before CreateShape the arrays are empty, and the writes below would run past their end.
  if (vertices.size() != static_cast<size_t>(vertexCount())) return;
  for (int row = 0; row <= zSize; ++row)
    for (int column = 0; column <= xSize; ++column)
      vertices[VertexIndex(column, row)].y = heightMap.HeightAt(column, row);
}

int TerrainGrid::PointCloudStep(float terrainScaleX) {
  // A scale of 1.5 gives 7, a scale of 10 gives 2.
  return std::abs(8 - static_cast<int>(terrainScaleX));
}

std::vector<int> TerrainGrid::PointCloudIndices(float terrainScaleX) const {
  const int step = PointCloudStep(terrainScaleX);
  // A scale such as 8.9 gives step 0, with which the loops below would never advance.
  if (step == 0) return {VertexIndex(0, 0)};
  std::vector<int> indices;
  for (int row = 0; row <= zSize; row += step)
    for (int column = 0; column <= xSize; column += step) indices.push_back(VertexIndex(column, row));
  return indices;
}
