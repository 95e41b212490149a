/*
 * Checks the grid that turns a height picture and a colour picture into vertices, triangles and
 * ground marks, and the thinning used for the point cloud. A grid of 250 cells has 251 vertices a
 * side, so the last row and column have no texel of their own and wrap to the first.
 */
#include <gtest/gtest.h>

#include "world/TerrainGrid.h"

namespace {
TEST(TerrainGrid, VerticesSpanTheGridWithTheEdgesReadingTheOppositeTexel) {
  MapPicture height(250, 250, Color32(0, 0, 0, 255));
  height.pixels[0] = Color32(255, 255, 255, 255);  // texel (0, 0)
  MapPicture color(250, 250, Color32(0, 0, 0, 255));
  TerrainGrid grid;
  grid.CreateShape(height, color);
  ASSERT_EQ(grid.vertices.size(), 251u * 251u);
  EXPECT_EQ(grid.triangles.size(), 6u * 250u * 250u);
  EXPECT_EQ(grid.vertices[grid.VertexIndex(0, 0)], Vector3(125, 1, 125));
  // Column and row 250 wrap to 0, so the one white texel also raises the far corner.
  EXPECT_EQ(grid.vertices[grid.VertexIndex(250, 250)], Vector3(-125, 1, -125)) << "repeat addressing";
  EXPECT_EQ(grid.vertices[grid.VertexIndex(1, 0)], Vector3(124, 0, 125));
  EXPECT_EQ(grid.uv[grid.VertexIndex(250, 125)], Vector2(1, 0.5f));
  const std::vector<int32_t> firstCell(grid.triangles.begin(), grid.triangles.begin() + 6);
  // A row holds 251 vertices, so 251 lies one row on from vertex 0.
  EXPECT_EQ(firstCell, (std::vector<int32_t>{0, 251, 1, 1, 251, 252}));
}

TEST(TerrainGrid, OnlyBlueAboveAQuarterMarksHardGroundAndOldMarksAreCleared) {
  MapPicture height(250, 250);
  MapPicture color(250, 250, Color32(0, 0, 0, 255));
  color.pixels[0] = Color32(0, 0, 64, 255);  // 0.251
  color.pixels[1] = Color32(0, 0, 63, 255);  // 0.247
  TerrainGrid grid;
  grid.CreateShape(height, color);
  grid.colors[5].r = 1.f;  // a mark left by an explosion
  // Building again must reset the marks, not only add new ones.
  grid.CreateShape(height, color);
  EXPECT_NEAR(grid.colors[0].b, 64 / 255.f, 1e-6f);
  EXPECT_EQ(grid.colors[1].b, 0.f);
  EXPECT_EQ(grid.colors[5].r, 0.f);
}

TEST(TerrainGrid, PointCloudStepFollowsTheTerrainScale) {
  struct Case {
    float scale;
    int step;
    size_t samples;
  } cases[] = {{3, 5, 51 * 51}, {7, 1, 251 * 251}, {8, 0, 1}, {9, 1, 251 * 251}, {0.5f, 8, 32 * 32}};
  TerrainGrid grid;
  for (const auto& c : cases) {
    // The step is the rounded distance of the scale from 8: 3 gives 5, and 0.5 gives 8. Step 5
    // visits 250 / 5 + 1 = 51 vertices a side, step 8 visits 0 to 248, which is 32. A step of 0
    // would never advance, so it yields the first vertex alone.
    EXPECT_EQ(TerrainGrid::PointCloudStep(c.scale), c.step) << c.scale;
    EXPECT_EQ(grid.PointCloudIndices(c.scale).size(), c.samples) << c.scale;
  }
  EXPECT_EQ(grid.PointCloudIndices(8), std::vector<int>{0});
}
}  // namespace
