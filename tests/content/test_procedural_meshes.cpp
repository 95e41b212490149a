/*
 * Checks the geometry that props and walls are made of, without an engine or a scene. Single
 * primitives are added to a MeshBuilder and every triangle is compared with a point known to lie
 * inside the shape. Finished meshes are checked for arrays that match in length, and wall panels
 * by asking whether chosen points fall inside one of their solid blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/MeshBuilder.h"
#include "content/ProceduralMeshes.h"
#include "engine/render/Mesh.h"

namespace {
// Every triangle's front (clockwise corners, the engine's convention) must face away from
// the primitive's inside, or it is culled from outside and rays pass through it.
void ExpectFacesOutward(const MeshBuilder& builder, Vector3 inside, const std::string& what) {
  const auto& v = builder.vertices();
  const auto& t = builder.triangles();
  ASSERT_FALSE(t.empty()) << what;
  for (size_t i = 0; i < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    // Only the sign matters, so the vector is not normalised. Corners (0,0,0), (0,1,0), (1,1,0)
    // give a front of (0,0,-1); with an inside point at z = 1 the dot product is 1 and the
    // triangle passes. A triangle without area gives zero and fails.
    const Vector3 front = Vector3::Cross(b - a, c - a);
    const Vector3 centre = (a + b + c) / 3.f;
    EXPECT_GT(Vector3::Dot(front, centre - inside), 0.f) << what << " triangle " << i / 3;
  }
}

TEST(MeshBuilder, EveryPrimitiveFacesOutwardWhereverItIsPlacedAndTurned) {
  // Moved and turned about all three axes, so a primitive that ignores part of its placement, or
  // flips its winding when turned, does not pass by symmetry.
  const Placement turned{{3.f, 1.f, -2.f}, Quaternion::Euler(20.f, 130.f, -35.f)};
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    Vector3 inside;  // in the primitive's own frame
  } cases[] = {
      {"box", [&](MeshBuilder& b) { b.AddBox({2.f, 1.f, 3.f}, Color::white, turned); }, Vector3::zero},
      {"frustum", [&](MeshBuilder& b) { b.AddFrustum(3.f, 4.f, 2.f, 2.5f, 1.f, -0.4f, Color::white, turned); },
       {0.f, 0.5f, -0.2f}},
      {"cylinder", [&](MeshBuilder& b) { b.AddCylinder(1.f, 2.f, 7, Color::white, turned); }, {0.f, 1.f, 0.f}},
      {"cone", [&](MeshBuilder& b) { b.AddCone(1.5f, 3.f, 6, Color::white, turned); }, {0.f, 0.75f, 0.f}},
      {"blob", [&](MeshBuilder& b) { b.AddBlob({1.f, 0.5f, 2.f}, Color::white, turned); }, Vector3::zero},
      {"gable", [&](MeshBuilder& b) { b.AddGable(8.f, 10.f, 3.f, Color::red, Color::white, turned); },
       {0.f, 1.f, 0.f}},
  };
  for (const auto& c : cases) {
    MeshBuilder builder;
    c.add(builder);
    // The inside point gets the same placement as the shape, rotation first and then the offset;
    // otherwise it could end up outside the moved primitive.
    ExpectFacesOutward(builder, turned.position + turned.rotation * c.inside, c.name);
  }
}

TEST(MeshBuilder, AFaceGivenInEitherWindingComesOutTheSame) {
  MeshBuilder clockwise, counter;
  // The face lies at z = 0 and the second argument is a point behind it at z = 1. That point, not
  // the order of the corners, must decide the front, so both faces have normals towards -z.
  clockwise.AddFace({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0.5f, 0.5f, 1.f}, Color::white);
  counter.AddFace({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, {0.5f, 0.5f, 1.f}, Color::white);
  const auto a = clockwise.Build("a"), b = counter.Build("b");
  ASSERT_EQ(a->normals().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_LT(a->normals()[i].z, -0.99f);
    EXPECT_LT(b->normals()[i].z, -0.99f);
  }
}

TEST(ProceduralMeshes, EveryPropMeshCarriesAColourAndANormalOnEveryVertex) {
  const WallPanelShape wall{6.f, 5.f, 0.4f, 1.4f, 2.3f, 3, 2};
  const std::pair<const char*, std::shared_ptr<Mesh>> meshes[] = {
      {"wall", ProceduralMeshes::WallPanel(wall, Color::white)},
      {"breached wall", ProceduralMeshes::BreachedWallPanel(wall, Color::white)},
      {"debris", ProceduralMeshes::Debris(Color::white)},
      {"roof", ProceduralMeshes::GableRoof(8.f, 10.f, 3.f, Color::red, Color::white)},
      {"cube", ProceduralMeshes::Cube()},
      {"broadleaf", ProceduralMeshes::BroadleafTree()},
      {"pine", ProceduralMeshes::PineTree()},
      {"bush", ProceduralMeshes::Bush()},
      {"hedge", ProceduralMeshes::Hedge(40.f)},
      {"corpse", ProceduralMeshes::Corpse()},
      {"fence", ProceduralMeshes::Fence(4.f)},
      {"hedgehog", ProceduralMeshes::Hedgehog()},
      {"street light", ProceduralMeshes::StreetLight()},
      {"well", ProceduralMeshes::Well()},
      {"sandbags", ProceduralMeshes::Sandbags(4.f)},
      {"hull", ProceduralMeshes::WreckHull(7.f, 3.3f)},
      {"casemate", ProceduralMeshes::WreckCasemate()},
      {"turret", ProceduralMeshes::WreckTurret()},
  };
  for (const auto& [name, mesh] : meshes) {
    ASSERT_TRUE(mesh) << name;
    EXPECT_GT(mesh->vertexCount(), 0) << name;
    // Keeps every vertex within reach of a 16-bit index.
    EXPECT_LE(mesh->vertexCount(), Mesh::maxUInt16Vertices) << name;
    EXPECT_EQ(mesh->colors().size(), mesh->vertices().size()) << name;
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size()) << name;
    EXPECT_EQ(mesh->triangles().size() % 3, 0u) << name;
  }
}

// True when the point is in at least one block, with the faces counted as inside. Blocks are not
// rotated: one centred at (0,4,0) with size (2,2,1) covers (1,5,0) but not (1.5,4,0). An empty
// list covers nothing.
bool Covers(const std::vector<BoxShape>& blocks, Vector3 p) {
  for (const BoxShape& b : blocks) {
    const Vector3 d = p - b.center;
    if (std::abs(d.x) <= b.size.x * 0.5f && std::abs(d.y) <= b.size.y * 0.5f && std::abs(d.z) <= b.size.z * 0.5f)
      return true;
  }
  return false;
}

TEST(ProceduralMeshes, AWallsBlocksLeaveItsDoorOpenAndABreachOpensItFurther) {
  const WallPanelShape wall{8.f, 6.f, 0.4f, 1.4f, 2.3f, 3, 2};
  const auto intact = ProceduralMeshes::PanelBlocks(wall);
  EXPECT_FALSE(Covers(intact, {0.f, 1.f, 0.f})) << "the doorway";
  EXPECT_TRUE(Covers(intact, {0.f, 4.f, 0.f})) << "the lintel";
  EXPECT_TRUE(Covers(intact, {-3.f, 1.f, 0.f}));
  EXPECT_TRUE(Covers(intact, {3.f, 5.5f, 0.f}));

  const auto breached = ProceduralMeshes::BreachedPanelBlocks(wall);
  // The same point was solid in the intact wall, so this shows that the breach removes the lintel
  // over the door.
  EXPECT_FALSE(Covers(breached, {0.f, 4.f, 0.f})) << "the breach";
  EXPECT_TRUE(Covers(breached, {0.f, 0.5f, 0.f})) << "the stump";
  EXPECT_TRUE(Covers(breached, {-3.8f, 5.5f, 0.f})) << "a corner still stands to the eaves";

  // The remaining fields keep their defaults, which must mean a wall without a door: one single
  // block, solid where the other wall had its doorway.
  const WallPanelShape plain{6.f, 2.4f, 0.4f};
  ASSERT_EQ(ProceduralMeshes::PanelBlocks(plain).size(), 1u);
  EXPECT_TRUE(Covers(ProceduralMeshes::PanelBlocks(plain), {0.f, 1.f, 0.f}));
}
}  // namespace
