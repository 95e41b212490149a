/*
 * Checks the terrain in a running scene, from loaded pictures through the grid to the render mesh,
 * the collider and the point cloud. Pushing the grid updates the mesh, but the collider keeps its
 * old shape until a bake requested separately is complete, so the tests step frames and wait for
 * the baking flag before trusting a final height. Heights are local values from 0 to 1, scaled and
 * shifted into the world by the terrain's transform. The last tests cover the picture loading and
 * the rules that work on object names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"
#include "tests/world/WorldScene.h"
#include "world/MapPictureDecoder.h"

namespace {
// Heights that differ from vertex to vertex: grey level 10 * column + row.
MapPicture Slope(int cells) {
  MapPicture picture(cells, cells);
  for (int row = 0; row < cells; ++row)
    for (int column = 0; column < cells; ++column) {
      // The grey fits a byte up to 24 cells; at 25 the last value would be 264 and wrap round.
      const auto grey = static_cast<uint8_t>(10 * column + row);
      picture.pixels[row * cells + column] = Color32(grey, grey, grey, 255);
    }
  return picture;
}

MapPicture Flat(int cells, uint8_t grey) { return MapPicture(cells, cells, Color32(grey, grey, grey, 255)); }

// Moves every vertex of the grid to a new height and pushes it without a bake.
void Lift(TerrainManager& terrain, float localHeight) {
  // The height is local: with a terrain height of 10, a lift of 0.5 puts the ground at 5 once it
  // is baked.
  for (Vector3& vertex : terrain.grid.vertices) vertex.y = localHeight;
  terrain.UpdateMesh(false);
}

TEST(TerrainManager, TheMeshTakesTheGridAndARayStraightDownMeetsTheHeightTheMapGives) {
  WorldScene scene(20);
  const MapPicture heights = Slope(20);
  scene.BuildTerrain(heights, 3.f, 30.f, -2.f);
  const Mesh& mesh = *scene.terrain->terrainMesh;
  EXPECT_EQ(mesh.name, "DynamicTerrain");
  EXPECT_EQ(scene.terrain->terrainMeshFilter->sharedMesh().get(), &mesh);
  ASSERT_EQ(mesh.vertexCount(), 21 * 21);
  EXPECT_EQ(mesh.triangles().size(), 6u * 20 * 20);
  EXPECT_EQ(scene.terrain->normals.size(), 21u * 21);
  EXPECT_EQ(scene.terrain->gameObject().layer, Physics::TerrainLayer);

  // The rays are aimed at vertices, where the mesh height equals the picture's without any
  // blending. Column 4, row 7 has grey 47, so the ground is at 47 / 255 * 30 - 2, about 3.53.
  for (const auto& [column, row] : {std::pair{1, 1}, {4, 7}, {13, 2}, {19, 19}}) {
    const float x = 3.f * static_cast<float>(10 - column), z = 3.f * static_cast<float>(10 - row);
    EXPECT_NEAR(WorldScene::GroundHeight(x, z), heights.HeightAt(column, row) * 30.f - 2.f, 1e-3f)
        << column << ", " << row;
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 100, 0}, Vector3::down, hit));
  // The ray at the origin meets the middle vertex, (10, 10) of 20 cells, so both texture
  // coordinates are a half.
  EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4f);
}

TEST(TerrainManager, ABakedColliderReplacesTheOldOneOnlyWhenCompleteAndARequestDuringABakeRunsAfterIt) {
  WorldScene scene(20);
  scene.BuildTerrain(Flat(20, 0), 1.f, 10.f);
  MeshCollider& collider = *scene.terrain->terrainMeshCol;
  // Holding this pointer keeps the old shape alive, so comparing pointers later reliably tells
  // whether a new one was assigned.
  const auto before = collider.bakedMesh();
  EXPECT_NEAR(WorldScene::GroundHeight(0, 0), 0.f, 1e-4f);

  Lift(*scene.terrain, 0.5f);
  scene.terrain->BakeCollision();
  // The mesh changes while the first bake is under way, so the second request must not be lost,
  // nor may it alter the shape being baked.
  Lift(*scene.terrain, 1.f);
  scene.terrain->BakeCollision();
  EXPECT_TRUE(scene.terrain->isBakingMeshCollision);
  EXPECT_EQ(collider.bakedMesh(), before) << "nothing is assigned before the bake is complete";
  EXPECT_NEAR(WorldScene::GroundHeight(0, 0), 0.f, 1e-4f);

  std::vector<std::shared_ptr<const PhysicsBakedMesh>> assigned;
  ASSERT_TRUE(scene.Until([&] {
    // Records a shape only when it differs from the last one seen, so the list holds the
    // assignments in order and not one entry per frame.
    if (collider.bakedMesh() != (assigned.empty() ? before : assigned.back())) assigned.push_back(collider.bakedMesh());
    const float ground = WorldScene::GroundHeight(0, 0);
    // With a terrain height of 10, the local heights 0, 0.5 and 1 can only give 0, 5 or 10. Any
    // other value would mean a half-built collider.
    EXPECT_TRUE(std::abs(ground) < 1e-4f || std::abs(ground - 5.f) < 1e-4f || std::abs(ground - 10.f) < 1e-4f)
        << "a whole shape at every frame, never part of one: " << ground;
    return !scene.terrain->isBakingMeshCollision;
  }));
  EXPECT_EQ(assigned.size(), 2u) << "the first lift, then the one that came during its bake";
  EXPECT_NEAR(WorldScene::GroundHeight(0, 0), 10.f, 1e-4f);
}

TEST(TerrainManager, TwoBakeRequestsForTheSameMeshStartOneBake) {
  WorldScene scene(20);
  scene.BuildTerrain(Flat(20, 0), 1.f, 10.f);
  MeshCollider& collider = *scene.terrain->terrainMeshCol;
  Lift(*scene.terrain, 0.5f);
  scene.terrain->BakeCollision();
  // The mesh has not changed since the first request, so this one must not queue another bake,
  // unlike the lift in the previous test.
  scene.terrain->BakeCollision();
  std::set<const PhysicsBakedMesh*> assigned;
  ASSERT_TRUE(scene.Until([&] {
    assigned.insert(collider.bakedMesh().get());
    return !scene.terrain->isBakingMeshCollision;
  }));
  // The old shape and the new one make two entries; a needless second bake would add a third.
  assigned.insert(collider.bakedMesh().get());
  EXPECT_EQ(assigned.size(), 2u) << "the shape before and one new bake";
}

TEST(TerrainManager, InAMatchOnlyTheFirstMeshPushRebuildsThePointCloudWhileOutsideEveryPushDoes) {
  for (const bool inMatch : {true, false}) {
    WorldScene scene(20, inMatch);
    LogLines log;
    scene.BuildTerrain(Flat(20, 100), 3.f);
    scene.Frames(70);
    // Scale 3 gives step 5, and 20 cells then give 5 samples a side, 25 in all.
    EXPECT_EQ(log.Count("[TerrainManager] generated 25 low density cloud points."), 1) << inMatch;
    // This is the second push of the mesh. It sets off a new cloud only outside a match, so the
    // count stays at 1 or rises to 2.
    Lift(*scene.terrain, 0.2f);
    scene.Frames(70);
    EXPECT_EQ(log.Count("low density cloud points."), inMatch ? 1 : 2) << inMatch;
  }
}

TEST(TerrainManager, ThePointCloudSamplesWorldPositionsLocalNormalsAndTheColourTexel) {
  WorldScene scene(10);
  MapPicture colors(10, 10);
  colors.pixels[0] = Color32(0, 200, 0, 255);   // texel (0, 0), read by column 10 as well
  // Pixel 55 is row 5 * 10 + column 5.
  colors.pixels[55] = Color32(0, 0, 255, 255);  // texel (5, 5)
  // Grey 51 is exactly 0.2 of 255, which puts the flat ground at 0.2 * 30 - 2 = 4.
  scene.BuildTerrain(Flat(10, 51), 3.f, 30.f, -2.f);
  // Replaced after the build, so the cloud generated next must read the current colour map and not
  // what the grid was built from.
  SetPicture(*scene.terrain->terrainColorMap, colors);
  scene.terrain->GeneratePointCloud();

  const auto& cloud = scene.terrain->GetTerrainPointCloud();
  ASSERT_EQ(cloud.size(), 9u) << "step 5 on an 11 x 11 grid";
  std::vector<int> ids;
  for (const auto& sample : cloud) ids.push_back(sample.id);
  // An id is the vertex index, row * 11 + column, for columns and rows 0, 5 and 10.
  EXPECT_EQ(ids, (std::vector<int>{0, 5, 10, 55, 60, 65, 110, 115, 120}));
  // The third sample is column 10 in row 0. World x falls as the column grows, so it lies at 3 *
  // (5 - 10) = -15, with z at +15.
  const auto& corner = cloud[2];
  // A far placeholder stands here until a camera distance has been measured.
  EXPECT_EQ(corner.dist, 9999.f);
  EXPECT_NEAR(corner.pos.x, -15.f, 1e-4f);
  EXPECT_NEAR(corner.pos.y, 0.2f * 30.f - 2.f, 1e-3f);
  EXPECT_NEAR(corner.pos.z, 15.f, 1e-4f);
  EXPECT_NEAR(corner.normal.y, 1.f, 1e-4f);
  EXPECT_NEAR(corner.color.g, 200 / 255.f, 1e-6f) << "column 10 wraps to texel 0";
  // The fifth sample is vertex 60, column 5 and row 5, and so reads the blue pixel 55.
  EXPECT_NEAR(cloud[4].color.b, 1.f, 1e-6f);
}

TEST(TerrainManager, CameraDistancesOfThePointCloudFollowTheActiveCamera) {
  WorldScene scene(10);
  scene.BuildTerrain(Flat(10, 0), 3.f);
  scene.terrain->GeneratePointCloud();
  Object* eye = Object::Create("Camera");
  eye->transform().SetPosition({15, 40, 15});
  scene.match->activeCamera = eye->AddComponent<Camera>();
  // The distances are filled in while frames run; after 100 of them every sample must have been
  // measured.
  scene.Frames(100);
  const auto& cloud = scene.terrain->GetTerrainPointCloud();
  for (const auto& sample : cloud) EXPECT_NEAR(sample.dist, Vector3::Distance({15, 40, 15}, sample.pos), 1e-3f);
}

TEST(TerrainManager, MapPicturesComeToTheGridsSizeAndAnUnreadableOneLeavesFlatGround) {
  WorldScene scene(20);
  LogLines log;
  MapPicture large(40, 30, Color32(128, 128, 128, 255));
  const std::vector<uint8_t> largeJpeg = Jpeg(large);
  // Cutting a valid JPEG after 200 bytes gives data that starts correctly but cannot be decoded.
  const std::vector<uint8_t> corrupt(largeJpeg.begin(), largeJpeg.begin() + 200);
  scene.terrain->LoadMapPictures(largeJpeg, corrupt);

  EXPECT_EQ(scene.terrain->terrainHeightMap->width(), 20);
  EXPECT_EQ(scene.terrain->terrainHeightMap->height(), 20);
  EXPECT_EQ(scene.terrain->terrainColorMap->width(), 20);
  EXPECT_EQ(log.Count("[TerrainManager] the height map is 40 x 30; resampled to 20 x 20"), 1);
  EXPECT_EQ(log.Count("[TerrainManager] the colour map could not be read"), 1);
  // JPEG is lossy, so the expected pixels come from decoding the same bytes and not from the
  // picture they were made from.
  const MapPicture decoded = MapPictureDecoder::Resample(*MapPictureDecoder::Decode(largeJpeg), 20, 20);
  EXPECT_EQ(scene.terrain->terrainHeightMap->GetPixels32(), decoded.pixels) << "the bytes decoded, never re-encoded";

  // No bytes at all are treated like a damaged picture. The grey height map loaded before must not
  // linger, or the vertices below would stand at about 0.5.
  scene.terrain->LoadMapPictures({}, {});
  EXPECT_EQ(log.Count("[TerrainManager] the height map could not be read"), 1);
  scene.terrain->CreateShape();
  for (const Vector3& vertex : scene.terrain->grid.vertices) ASSERT_EQ(vertex.y, 0.f);
}

TEST(TerrainManager, ResamplingBlendsTheNearestPixelCentres) {
  MapPicture source(2, 1);
  source.pixels = {Color32(0, 0, 0, 255), Color32(200, 100, 40, 255)};
  const MapPicture wide = MapPictureDecoder::Resample(source, 4, 1);
  // The four new centres fall at -0.25, 0.25, 0.75 and 1.25 between the old pixels 0 and 1. The
  // outer two are held at the edge, and the inner two give 50 and 150.
  const std::vector<uint8_t> reds = {wide.pixels[0].r, wide.pixels[1].r, wide.pixels[2].r, wide.pixels[3].r};
  EXPECT_EQ(reds, (std::vector<uint8_t>{0, 50, 150, 200}));
  EXPECT_EQ(wide.pixels[2].g, 75);
  // At an unchanged size each centre meets its own pixel, so nothing may be blurred.
  EXPECT_EQ(MapPictureDecoder::Resample(source, 2, 1).pixels, source.pixels);
}

TEST(TerrainManager, PropsSinkOrFallByTheWordsInTheirNames) {
  struct Case {
    const char* name;
    bool sinks, falls;
  } cases[] = {
      {"Tree_A_3", true, true},         {"StreetLight_A_9", true, true}, {"Fence_Wood_2", true, true},
      {"Vehicle_Wreck_B_4", true, false}, {"Hedgehog_A_1", true, false},   {"Corpse_A_7", true, false},
      {"Well_A_5", true, false},        {"House_A_1", false, false},     {"Bush_A_8", false, false},
  };
  // The two answers are separate: a wreck or a well sinks without falling, while houses and bushes
  // do neither. No case here falls without also sinking.
  for (const Case& c : cases) {
    EXPECT_EQ(TerrainManager::IsSinkingObject(c.name), c.sinks) << c.name;
    EXPECT_EQ(TerrainManager::IsFallingObject(c.name), c.falls) << c.name;
  }
}
}  // namespace
