/*
 * Tests what rays, lines, sphere casts and sphere overlaps report: the point, distance, normal and
 * collider, and which colliders a layer mask, a trigger setting or a start inside a shape leaves
 * out. Each test builds a small scene with the fixture's helpers, then queries it without stepping
 * the simulation itself. Expected values are worked out from the positions and sizes given to the
 * shapes, so moving a shape means working them out again.
 */
#include <array>
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {
using Queries = PhysicsFixture;

TEST_F(Queries, ARayStraightDownOntoAMeshTerrainReturnsThePointTriangleAndTextureCoordinate) {
  // A tilted plane, so that the height between vertices is exact, scaled like a map.
  constexpr int kCells = 10;
  Object* terrain = Object::Create("DynamicTerrain");
  terrain->layer = Physics::TerrainLayer;
  terrain->transform().SetPosition({0, -5, 0});
  terrain->transform().SetLocalScale({3, 20, 3});
  terrain->AddComponent<MeshCollider>()->SetMesh(
      Grid(kCells, [](int column, int row) { return 0.01f * column + 0.02f * row; }));

  struct Case {
    float column, row;  // grid coordinates of the ray
  };
  for (const Case c : {Case{2.25f, 3.5f}, Case{7.8f, 1.6f}, Case{5.5f, 9.3f}}) {
    // The grid is centred on the object and runs against the world axes: a higher column means a
    // lower x. With cells 3 m wide, column 2.25 lies at x = 3 * (5 - 2.25) = 8.25.
    const float x = 3.f * (kCells / 2 - c.column), z = 3.f * (kCells / 2 - c.row);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 50, z}, Vector3::down, hit)) << c.column << "," << c.row;
    EXPECT_NEAR(hit.point.x, x, 1e-4f);
    // The object's y scale stretches the grid's heights before its position is added. For (2.25,
    // 3.5) the height is 0.0225 + 0.07 = 0.0925, which gives -5 + 20 * 0.0925 = -3.15.
    EXPECT_NEAR(hit.point.y, -5.f + 20.f * (0.01f * c.column + 0.02f * c.row), 1e-3f);
    EXPECT_NEAR(hit.distance, 50.f - hit.point.y, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.x, c.column / kCells, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, c.row / kCells, 1e-4f);
    const int cellColumn = std::min(int(c.column), kCells - 1), cellRow = std::min(int(c.row), kCells - 1);
    // Each cell is cut along a diagonal into two triangles, and the fractions within the cell tell
    // which one is hit. (2.25, 3.5) gives 0.25 + 0.5 = 0.75, the first triangle of cell 32, so
    // index 64; (7.8, 1.6) gives 1.4, the second of cell 17, so index 35.
    const bool upperTriangle = (c.column - cellColumn) + (c.row - cellRow) > 1.f;
    EXPECT_EQ(hit.triangleIndex, (cellRow * kCells + cellColumn) * 2 + (upperTriangle ? 1 : 0));
    EXPECT_GT(hit.normal.y, 0.9f);
    EXPECT_EQ(hit.collider->name(), "DynamicTerrain");
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
  // One-sided: from below, the terrain is not there.
  EXPECT_FALSE(Physics::Raycast({0, -40, 0}, Vector3::up));
  Physics::SetQueriesHitBackfaces(true);
  RaycastHit below;
  ASSERT_TRUE(Physics::Raycast({0, -40, 0}, Vector3::up, below));
  EXPECT_LT(below.normal.y, -0.9f) << "the normal faces the ray";
}

TEST_F(Queries, ARayFromInsideAColliderAndTheIgnoreRaycastLayerBehaveAsDocumented) {
  Floor();
  Object* box = StaticBox("Box", {0, 2, 0}, {2, 2, 2});
  Object* sphere = Object::Create("Sphere");
  sphere->transform().SetPosition({5, 2, 0});
  sphere->AddComponent<SphereCollider>();

  struct Case {
    const char* what;
    Vector3 origin;
    int boxLayer;
    uint32_t mask;
    const char* expected;
  };
  const uint32_t ignoreRaycast = 1u << LayerMask::IgnoreRaycastLayer;
  // Box, sphere and floor stay in place while the origin, the box's layer and the mask vary.
  // "Floor" is expected where the ray starts inside a shape or the mask leaves the box out.
  const std::array cases{
      Case{"from inside the box, the floor beyond", {0, 2, 0}, 0, Physics::DefaultRaycastLayers, "Floor"},
      Case{"from inside the sphere, the floor beyond", {5, 2, 0}, 0, Physics::DefaultRaycastLayers, "Floor"},
      Case{"from above, the box", {0, 10, 0}, 0, Physics::DefaultRaycastLayers, "Box"},
      Case{"Ignore Raycast is passed by the default mask", {0, 10, 0}, 2, Physics::DefaultRaycastLayers, "Floor"},
      Case{"Ignore Raycast is hit by a mask with every layer", {0, 10, 0}, 2, Physics::AllLayers, "Box"},
      Case{"Ignore Raycast is hit by a mask naming it", {0, 10, 0}, 2, ignoreRaycast, "Box"},
      Case{"a mask without the box's layer passes it",
           {0, 10, 0},
           Physics::ItemLayer,
           ~(1u << Physics::ItemLayer),
           "Floor"},
  };
  for (const Case& c : cases) {
    box->layer = c.boxLayer;  // read at query time: no step in between
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, Vector3::down, hit, 100.f, c.mask)) << c.what;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
  }
  box->layer = 0;
  // Every collider along the ray once, nearest first; a ray from inside the box skips it.
  std::vector<std::string> names;
  for (const RaycastHit& hit : Physics::RaycastAll({0, 10, 0}, Vector3::down)) names.push_back(hit.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Box", "Floor"}));
  // Started at the box's centre, the ray finds the floor alone.
  EXPECT_EQ(Physics::RaycastAll({0, 2, 0}, Vector3::down).size(), 1u);
  // A line stops at its end; a zero direction finds nothing.
  EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 3.5f, 0}));
  RaycastHit line;
  // The box spans y = 1 to 3. A line ending at 3.5 stops short of its top, while one ending at 2.5
  // crosses it and reports the entry point at 3.
  EXPECT_TRUE(Physics::Linecast({0, 10, 0}, {0, 2.5f, 0}, line));
  EXPECT_NEAR(line.point.y, 3.f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::zero));
  // The shape follows its object's scale once the world is synced.
  box->transform().SetLocalScale({1, 2, 1});
  // A changed transform has to reach the physics shapes before the next query, and no step runs
  // here to do it. The doubled height of 4 around y = 2 then puts the top at 4.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, line));
  EXPECT_NEAR(line.point.y, 4.f, 1e-3f);
}

TEST_F(Queries, ASphereCastStopsWhereTheSphereMeetsASurfaceAndSkipsWhatItStartsIn) {
  StaticBox("Wall", {0, 1, 10}, {10, 2, 1});
  // This box overlaps the sphere at its start, so the cast has to pass it over and go on to the
  // wall.
  StaticBox("Around", {0, 1, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::forward, hit, 50.f));
  EXPECT_EQ(hit.collider->name(), "Wall");
  // The distance is how far the sphere's centre travels, not how far away the surface is: the
  // wall's face is at 10 - 0.5 = 9.5 and the sphere touches it one radius earlier, after 9 m.
  EXPECT_NEAR(hit.distance, 9.5f - 0.5f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  // After 8 m the front of the sphere has reached 8.5, still 1 m short of the wall.
  EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::forward, hit, 8.f));
}

TEST_F(Queries, OverlapSphereFillsAFixedBufferAndNeverReturnsMoreThanItHolds) {
  for (int i = 0; i < 20; ++i) {
    // Twenty steps of 0.314 make about one full turn, so the boxes form a ring of radius 3. Odd
    // ones go on the item layer, which leaves ten for the mask without it.
    const float angle = i * 0.314f;
    BodyBox("Near", {3 * std::cos(angle), 0.5f, 3 * std::sin(angle)}, {0.4f, 0.4f, 0.4f}, 1.f,
            i % 2 ? Physics::ItemLayer : 0);
  }
  for (int i = 0; i < 5; ++i) BodyBox("Far", {20.f + i, 0.5f, 0}, {0.4f, 0.4f, 0.4f});
  Object* zone = StaticBox("Zone", {0, 0, 0}, {1, 1, 1});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

  std::array<Collider*, 12> twelve{};
  // Twenty boxes are in reach but the buffer holds twelve, so the count returned is what was
  // written, not what was found.
  EXPECT_EQ(
      Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 5.f, twelve, Physics::AllLayers, QueryTriggerInteraction::Ignore),
      12);
  for (Collider* c : twelve) EXPECT_EQ(c->name(), "Near");
  std::array<Collider*, 40> roomy{};
  EXPECT_EQ(
      Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 5.f, roomy, Physics::AllLayers, QueryTriggerInteraction::Ignore),
      20);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 5.f, roomy), 21) << "the trigger counts by default";
  EXPECT_EQ(
      Physics::OverlapSphere({0, 0.5f, 0}, 5.f, ~(1u << Physics::ItemLayer), QueryTriggerInteraction::Ignore).size(),
      10u);
  // Touching counts: the boxes' near faces are 2.8 m out, the sphere reaches 2.85 m.
  EXPECT_EQ(
      Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 2.85f, roomy, Physics::AllLayers, QueryTriggerInteraction::Ignore),
      20);
  // No box comes nearer than its centre distance less half its diagonal, 3 - 0.28 = 2.72 m, so 2.7
  // m clears even those that point a corner inwards.
  EXPECT_EQ(
      Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 2.7f, roomy, Physics::AllLayers, QueryTriggerInteraction::Ignore),
      0);
  EXPECT_TRUE(Physics::CheckSphere({20, 0.5f, 0}, 0.3f));
  // This sphere covers x = 9 to 11, in the gap between the ring and the far boxes.
  EXPECT_FALSE(Physics::CheckSphere({10, 0.5f, 0}, 1.f));
}
}  // namespace
