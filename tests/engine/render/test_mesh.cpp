/*
 * Tests the mesh container: computed normals and bounds, checks on incoming data, sub-mesh ranges,
 * and combining several meshes into one. Most tests start from GroundQuad and change it. The
 * fixture counts logged errors, because a refused change shows in three ways: a false result, a
 * logged error and an unchanged revision.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace {
// A 1 x 1 quad on the ground, its corners clockwise seen from above.
std::shared_ptr<Mesh> GroundQuad() {
  auto mesh = std::make_shared<Mesh>("Quad");
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

struct MeshTest : ::testing::Test {
  MeshTest() {
    // The callback holds a pointer to this fixture, so the destructor has to remove it before the
    // fixture's members go. Adding the comparison counts 1 for an error and 0 for other levels.
    listener = Log::AddListener([this](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
  }
  ~MeshTest() override { Log::RemoveListener(listener); }
  Engine engine;
  int listener = 0;
  int errors = 0;
};

TEST_F(MeshTest, RecalculatedNormalsOfAGroundQuadPointUpAndItsBoundsEncloseItsCorners) {
  auto mesh = GroundQuad();
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  for (const Vector3& n : mesh->normals()) EXPECT_EQ(n, Vector3::up);
  EXPECT_EQ(mesh->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(mesh->bounds().max(), Vector3(1, 0, 1));

  // The same triangles with their corners in the opposite order face the ground, which shows that
  // winding decides the normal's direction.
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  mesh->RecalculateNormals();
  EXPECT_EQ(mesh->normals()[0], Vector3::down);
}

TEST_F(MeshTest, BadDataIsLoggedAndRefusedWithoutChangingTheMesh) {
  auto mesh = GroundQuad();
  const uint64_t revision = mesh->revision();
  // Five faults in turn: index 4 where 3 is the last, four indices that do not make whole
  // triangles, one normal for four vertices, five colours for four vertices, and one vertex more
  // than 16-bit indices allow.
  EXPECT_FALSE(mesh->SetTriangles({0, 1, 4}));
  EXPECT_FALSE(mesh->SetTriangles({0, 1, 2, 3}));
  EXPECT_FALSE(mesh->SetNormals({Vector3::up}));
  EXPECT_FALSE(mesh->SetColors(std::vector<Color>(5, Color::red)));
  EXPECT_FALSE(mesh->SetVertices(std::vector<Vector3>(Mesh::maxUInt16Vertices + 1)));
  EXPECT_EQ(errors, 5);
  EXPECT_EQ(mesh->revision(), revision);
  EXPECT_EQ(mesh->triangles().size(), 6u);
  EXPECT_EQ(mesh->vertexCount(), 4);

  EXPECT_TRUE(mesh->SetIndexFormat(IndexFormat::UInt32));
  EXPECT_TRUE(mesh->SetVertices(std::vector<Vector3>(Mesh::maxUInt16Vertices + 1)));
  // Going back to 16-bit indices is refused while the mesh holds more vertices than they can
  // address.
  EXPECT_FALSE(mesh->SetIndexFormat(IndexFormat::UInt16));
  EXPECT_GT(mesh->revision(), revision);
}

TEST_F(MeshTest, ANewVertexCountCarriesTheAttributesAndDropsTrianglesThatFallOff) {
  auto mesh = GroundQuad();
  // Adding a fifth vertex extends the texture coordinates to match and keeps the first four.
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(mesh->uv().size(), 5u);
  EXPECT_EQ(mesh->uv()[2], Vector2(1, 1));
  EXPECT_EQ(mesh->triangles().size(), 6u);
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}});
  // Index 3 no longer has a vertex. The whole list is dropped, including triangle 0, 1, 2, which
  // would still fit, and one error is logged.
  EXPECT_TRUE(mesh->triangles().empty());
  EXPECT_EQ(errors, 1);
}

TEST_F(MeshTest, SubMeshesKeepTheirOwnRangesOfTheIndexBuffer) {
  auto mesh = GroundQuad();
  mesh->SetSubMeshCount(2);
  // The second sub-mesh is filled first, yet the index buffer is ordered by sub-mesh number: the
  // first takes entries 0 to 2 and the second starts at 3.
  ASSERT_TRUE(mesh->SetTriangles({0, 2, 3}, 1));
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}, 0));
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(mesh->GetIndexStart(1), 3);
  EXPECT_EQ(mesh->GetIndexCount(1), 3);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  mesh->SetSubMeshCount(1);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));
}

TEST_F(MeshTest, CombiningPlacesEachPartByItsMatrixIntoOneOrSeveralSubMeshes) {
  auto quad = GroundQuad();
  quad->SetColors32({{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}});
  auto plain = GroundQuad();
  const std::vector<CombineInstance> parts{{quad, 0, Matrix4x4::Translate({-5, 0, 0})},
                                           {plain, 0, Matrix4x4::TRS({5, 1, 0}, Quaternion::identity, {2, 2, 2})}};
  Mesh combined("CombinedCubes_0_-1_7");
  combined.SetIndexFormat(IndexFormat::UInt32);
  ASSERT_TRUE(combined.CombineMeshes(parts));
  EXPECT_EQ(combined.vertexCount(), 8);
  EXPECT_EQ(combined.subMeshCount(), 1);
  // The second part's indices are moved up by the four vertices of the first, so 0, 1, 2 becomes
  // 4, 5, 6.
  EXPECT_EQ(combined.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  // Vertex 6 is corner 2 of the second quad: (1, 0, 1) doubled is (2, 0, 2), and moved by (5, 1,
  // 0) it is (7, 1, 2).
  EXPECT_EQ(combined.vertices()[6], Vector3(7, 1, 2));
  EXPECT_EQ(combined.colors32()[0], Color32(255, 0, 0, 255));
  // A part without colours is filled with white when another part has them.
  EXPECT_EQ(combined.colors32()[4], Color32(255, 255, 255, 255));
  EXPECT_EQ(combined.bounds().min(), Vector3(-5, 0, 0));
  EXPECT_EQ(combined.bounds().max(), Vector3(7, 1, 2));

  // Combining again replaces the earlier result. With false each part keeps a sub-mesh of its own,
  // but the indices still count through the shared vertices.
  ASSERT_TRUE(combined.CombineMeshes(parts, false));
  EXPECT_EQ(combined.subMeshCount(), 2);
  EXPECT_EQ(combined.GetTriangles(1), (std::vector<int>{4, 5, 6, 4, 6, 7}));
}
}  // namespace
