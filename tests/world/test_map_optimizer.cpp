// Cubes that look alike share one material, and the cubes of one material and one 200 m cell
// become one mesh object with one collider.
#include <gtest/gtest.h>

#include <mutex>

#include "content/PlaceableTemplates.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/WorldScene.h"
#include "world/MapOptimizer.h"

namespace {
// Both are spawn commands, handed to SpawnObject as text, so each test's cubes get their colour
// the way a map file would give it.
const std::string RED = "color{1.00,0.00,0.00,1.00}", BLUE = "color{0.00,0.00,1.00,1.00}";

// GoogleTest builds a new fixture object for every TEST_F, so each test starts with its own scene
// and its own optimizer.
struct Optimizer : ::testing::Test {
  WorldScene scene{20};
  MapOptimizer* optimizer = Object::Create("MapOptimizer")->AddComponent<MapOptimizer>();
  Optimizer() {
    // The constructor runs again for each test, but the flag is static, so the templates are
    // registered once per process and later fixtures skip the call.
    static std::once_flag once;
    std::call_once(once, [] { RegisterPlaceableTemplates(); });
  }
  Object* Cube(Vector3 at, const std::string& command, Vector3 scale = Vector3::one) {
    return scene.map->SpawnObject("Cube_Scalable", at, Vector3::zero, scale, command);
  }
  // A spawned cube carries its mesh filter and renderer on its first child, not on the object
  // SpawnObject returns.
  static Object* Model(Object* cube) { return &cube->transform().GetChild(0)->gameObject(); }
  static std::shared_ptr<Material> MaterialOf(Object* cube) { return Model(cube)->GetComponent<Renderer>()->sharedMaterial(); }
  // Drives the routine to its end and then runs one more frame before results are read. The bound
  // of 50 makes a routine that does not end fail the test instead of hanging it. A failed ASSERT
  // returns from Combine alone; the calling test goes on.
  void Combine() {
    const RoutineHandle combine = optimizer->StartRoutine(optimizer->CombineCubeMeshes());
    ASSERT_TRUE(scene.Until([&] { return !combine.running(); }, 50));
    scene.Frames(1);
  }
};

TEST(MapOptimizerRules, CubesLookAlikeByColourTextureAndScaleAndFallIntoCellsOf200Metres) {
  Material a, b;
  a.SetColor(Color(1, 0, 0, 1));
  b.SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(MapOptimizer::KeyOf(a), MapOptimizer::KeyOf(b));
  b.SetFloat("_Scale", 0.f);
  EXPECT_EQ(MapOptimizer::KeyOf(a), MapOptimizer::KeyOf(b)) << "no _Scale keys as 0";
  b.SetFloat("_Scale", 2.f);
  EXPECT_NE(MapOptimizer::KeyOf(a), MapOptimizer::KeyOf(b));
  // The copy is taken from a, which has no _Scale, so the texture is the one difference between
  // the two keys.
  Material c = a;
  c.SetMainTexture(std::make_shared<Texture2D>(2, 2));
  EXPECT_NE(MapOptimizer::KeyOf(a), MapOptimizer::KeyOf(c)) << "textures count by identity";

  // Cells round down, not towards zero: -0.5 / 200 is -0.0025 and gives -1. Truncation would put
  // both sides of the origin into cell 0.
  EXPECT_EQ(MapOptimizer::Cell(-0.5f), -1);
  EXPECT_EQ(MapOptimizer::Cell(199.9f), 0);
  EXPECT_EQ(MapOptimizer::Cell(200.f), 1);
  EXPECT_EQ(MapOptimizer::ChunkName(0, -1, 7), "CombinedCubes_0_-1_7");

  // A run grows while its sum stays within the limit: 10 + 10 = 20 fits into 25, a third 10 would
  // make 30, so the runs are 2 and 1.
  const std::vector<int> three = {10, 10, 10}, large = {30, 5};
  EXPECT_EQ(MapOptimizer::ChunkRuns(three, 25), (std::vector<size_t>{2, 1}));
  EXPECT_EQ(MapOptimizer::ChunkRuns(large, 25), (std::vector<size_t>{1, 1})) << "a mesh too large stands alone";
  EXPECT_EQ(MapOptimizer::ChunkRuns({}, 25), std::vector<size_t>{});
}

TEST_F(Optimizer, LookAlikeCubesShareAMaterialAndEachCellsCubesOfOneMaterialBecomeOneChunk) {
  Object* first = Cube({10, 0, 10}, RED);
  Cube({20, 0, 10}, RED, {2, 1, 1});
  Cube({30, 0, 40}, RED);
  Object* blue = Cube({10, 0, 20}, BLUE);
  // 250 / 200 is 1.25, so this cube shares the red material but falls into cell 1 along x.
  Object* far = Cube({250, 0, 10}, RED);
  Object* tree = scene.map->SpawnObject("Tree_A", {0, 0, 0}, Vector3::zero, Vector3::one, std::nullopt);
  LogLines log;
  optimizer->BatchMaterials();
  // Five cubes with two distinct looks leave 5 - 2 = 3 duplicates. The tree is not counted.
  EXPECT_EQ(log.Count("[MapOptimizer] Batched 3 duplicate materials down to 2 unique."), 1);
  EXPECT_EQ(MaterialOf(far), MaterialOf(first));
  EXPECT_EQ(MaterialOf(first)->name, "CubeScalable_0");
  EXPECT_EQ(MaterialOf(blue)->name, "CubeScalable_1");

  // Mesh and material are fetched before Combine, because afterwards the cubes are gone from the
  // map and first must not be used.
  const std::shared_ptr<Mesh> cube = Model(first)->GetComponent<MeshFilter>()->sharedMesh();
  const std::shared_ptr<Material> redMaterial = MaterialOf(first);
  Combine();
  EXPECT_EQ(log.Count("[MapOptimizer] Merged 5 objects into 3 chunks."), 1);
  ASSERT_EQ(scene.map->SpawnedObjects().size(), 1u) << "only the tree is left";
  EXPECT_EQ(scene.map->SpawnedObjects()[0].get(), tree);

  Object* red = Object::Find("CombinedCubes_0_0_0");
  ASSERT_TRUE(red);
  EXPECT_TRUE(Object::Find("CombinedCubes_0_0_1")) << "the blue cube";
  EXPECT_TRUE(Object::Find("CombinedCubes_1_0_2")) << "the cube of the next cell";
  // x is (10 + 20 + 30) / 3 = 20 and z is (10 + 10 + 40) / 3 = 20.
  EXPECT_EQ(red->transform().position(), Vector3(20, 0, 20)) << "the mean of its cubes";
  const std::shared_ptr<Mesh> merged = red->GetComponent<MeshFilter>()->sharedMesh();
  EXPECT_EQ(merged->vertexCount(), 3 * cube->vertexCount());
  EXPECT_EQ(merged->indexFormat(), IndexFormat::UInt32);
  EXPECT_EQ(red->GetComponent<MeshRenderer>()->sharedMaterial(), redMaterial);
  ASSERT_TRUE(red->GetComponent<MeshCollider>()->bakedMesh());
  // Around the chunk's centre the cubes stand where they stood: the wide one reaches from
  // x = 19, the last one to x = 30.5.
  float west = 1e9f, east = -1e9f;
  // Vertices are relative to the chunk's centre, so 20 is added to get world x. The cube at x = 10
  // sets the western edge, 10 - 0.5 = 9.5.
  for (const Vector3& v : merged->vertices()) {
    west = std::min(west, v.x + 20.f);
    east = std::max(east, v.x + 20.f);
  }
  EXPECT_NEAR(west, 9.5f, 1e-4f);
  EXPECT_NEAR(east, 30.5f, 1e-4f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({20, 10, 10}, Vector3::down, hit));
}

TEST_F(Optimizer, ACubeWithoutAMeshGoesWithItsGroupAndAGroupWithoutAnyKeepsItsCubes) {
  Object* whole = Cube({10, 0, 10}, RED);
  Object* bare = Cube({12, 0, 10}, RED);
  // z = 300 puts this cube into cell 1 along z, and it is blue as well, so it forms a group of its
  // own.
  Object* alone = Cube({10, 0, 300}, BLUE);
  Object::Destroy(Model(bare)->GetComponent<MeshFilter>());
  Object::Destroy(Model(alone)->GetComponent<MeshFilter>());
  scene.Frames(1);
  const int cubeVertices = Model(whole)->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
  LogLines log;
  optimizer->BatchMaterials();
  Combine();
  // The count covers the whole red group, the bare cube included, though only one of the two has
  // vertices to give.
  EXPECT_EQ(log.Count("[MapOptimizer] Merged 2 objects into 1 chunks."), 1);
  ASSERT_EQ(scene.map->SpawnedObjects().size(), 1u);
  EXPECT_EQ(scene.map->SpawnedObjects()[0].get(), alone) << "its group made no chunk";
  EXPECT_EQ(Object::Find("CombinedCubes_0_0_0")->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), cubeVertices);
}

TEST_F(Optimizer, TwentyFiveChunksPauseAFrameAfterTheTenthAndTheTwentieth) {
  // x = 200 * i + 1 lies just inside cell i, so each cube becomes a chunk of its own.
  for (int i = 0; i < 25; ++i) Cube({200.f * static_cast<float>(i) + 1.f, 0, 0}, RED);
  optimizer->BatchMaterials();
  const RoutineHandle combine = optimizer->StartRoutine(optimizer->CombineCubeMeshes());
  // Counts names upwards from 0 and stops at the first gap. Cell and running number are both n,
  // because the chunks are numbered in the order the cubes were spawned.
  auto chunks = [] {
    int n = 0;
    while (Object::Find("CombinedCubes_" + std::to_string(n) + "_0_" + std::to_string(n))) ++n;
    return n;
  };
  // No frame has run yet, so StartRoutine itself carries the routine up to its first pause.
  EXPECT_EQ(chunks(), 10);
  scene.Frames(1);
  EXPECT_EQ(chunks(), 20);
  scene.Frames(1);
  EXPECT_EQ(chunks(), 25);
  EXPECT_FALSE(combine.running());
}

TEST_F(Optimizer, AMapWithoutCubesReportsNothingDone) {
  scene.map->SpawnObject("Tree_A", {0, 0, 0}, Vector3::zero, Vector3::one, std::nullopt);
  LogLines log;
  optimizer->BatchMaterials();
  Combine();
  EXPECT_EQ(log.Count("[MapOptimizer] Batched 0 duplicate materials down to 0 unique."), 1);
  EXPECT_EQ(log.Count("[MapOptimizer] Merged 0 objects into 0 chunks."), 1);
  EXPECT_EQ(scene.map->SpawnedObjects().size(), 1u);
}
}  // namespace
