/*
 * Tests the mesh a line renderer builds from its positions: a four-sided tube per leg, its size,
 * its outward normals, and when it is rebuilt or missing altogether. The tests set positions and
 * widths, then look at the rendered mesh and its revision number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"

namespace {
struct LineRendererTest : ::testing::Test {
  Engine engine;
  // Declared after the engine, because objects can be created once that exists.
  LineRenderer& line = *Object::Create("Line")->AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, EachLegIsATubeOfTheWidthFacingAwayFromItsLeg) {
  line.SetWidth(2.f);
  line.SetWidthMultiplier(0.25f);
  line.SetPositions({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  const std::shared_ptr<Mesh> mesh = line.renderedMesh();
  ASSERT_NE(mesh, nullptr);
  // Each side is a quad with four vertices of its own: 2 * 4 * 4 = 32, the first 16 belonging to
  // the first leg.
  ASSERT_EQ(mesh->vertexCount(), 32) << "two legs of four sides";
  // The width is 2 * 0.25 = 0.5, so the tube reaches 0.25 to either side of the line.
  EXPECT_EQ(mesh->bounds().min(), Vector3(-0.25f, -0.25f, 0.f));
  EXPECT_EQ(mesh->bounds().max(), Vector3(10.f, 0.25f, 10.25f));
  for (int i = 0; i < mesh->vertexCount(); ++i) {
    const Vector3 v = mesh->vertices()[i];
    // Out from the first leg along z at x = 0, or from the second along x at z = 10.
    const Vector3 out = i < 16 ? Vector3(v.x, v.y, 0.f) : Vector3(0.f, v.y, v.z - 10.f);
    EXPECT_GT(Vector3::Dot(mesh->normals()[i], out), 0.f) << i;
  }

  const uint64_t revision = mesh->revision();
  line.SetPositions({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  EXPECT_EQ(mesh->revision(), revision) << "the same line is not made again";
  line.SetWidthMultiplier(0.5f);
  EXPECT_EQ(line.renderedMesh()->bounds().max(), Vector3(10.f, 0.5f, 10.5f));
}

TEST_F(LineRendererTest, ALineWithoutALegDrawsNothing) {
  for (const std::vector<Vector3>& positions :
       {std::vector<Vector3>{}, std::vector<Vector3>{{1, 2, 3}}, std::vector<Vector3>{{1, 2, 3}, {1, 2, 3}}}) {
    // A valid line comes first, so that a mesh left over from it would be noticed.
    line.SetPositions({{0, 0, 0}, {0, 0, 1}});
    line.SetPositions(positions);
    EXPECT_EQ(line.renderedMesh(), nullptr) << positions.size() << " positions";
  }
}
}  // namespace
