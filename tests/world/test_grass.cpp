// Grass grown from the terrain's point cloud by graphics level, drawn with one indirect
// instanced draw, and flattened by blasts.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/world/WorldScene.h"
#include "world/TerrainDetailsManager.h"

namespace {
// Cells along one side. The pictures below have as many texels a side, so a texel's column and row
// can be matched to those of the terrain.
constexpr int CELLS = 20;
// Samples every third vertex, 5 m apart: 15 m between samples on a terrain 100 m across.
constexpr float SIZE = 5.f;

// The texels of columns and rows 6 to 12 are meadow: the samples of columns and rows 6, 9
// and 12, all far enough from the edge for every ray to land.
MapPicture Meadow() {
  MapPicture picture(CELLS, CELLS);
  // Both bounds are inclusive. Of 6 to 12 the sampler hits 6, 9 and 12, so widening or shifting
  // the patch changes how many samples are green.
  for (int row = 6; row <= 12; ++row)
    for (int column = 6; column <= 12; ++column)
      picture.pixels[static_cast<size_t>(row) * CELLS + column] = Color32(20, 200, 0, 255);
  return picture;
}
// Three sampled columns times three sampled rows. The blade totals expected below are multiples of
// this number, so it has to follow the patch and the sampling step.
constexpr int GREEN_SAMPLES = 9;

struct Grass : ::testing::Test {
  // As a member it is built before the constructor body runs and destroyed after the destructor
  // body, so the platform is already back to Desktop when the scene goes.
  WorldScene scene{CELLS};
  TerrainDetailsManager* grass = nullptr;
  Camera* camera = nullptr;

  Grass() {
    // A graphics level left in the store by an earlier test would change how many blades a sample
    // gets.
    SettingsStore::DeleteAll();
    // Has to be on before any grass is asked for: with it off the manager grows none, as the
    // headless test shows.
    static_cast<NullRenderBackend&>(RenderSystem::Current().backend()).recordsFrames = true;
    // One grey all over makes level ground, which lets a blade's height be compared with its
    // sample's even when the blade stands metres to the side.
    scene.BuildTerrain(MapPicture(CELLS, CELLS, Color32(60, 60, 60, 255)), SIZE, 10.f);
    // Past the terrain's first push, which makes a point cloud of its own a second later.
    scene.Frames(70);
    SetPicture(*scene.terrain->terrainColorMap, Meadow());
    // The samples carry the ground's colour, so the cloud is made again once the meadow is in the
    // colour map.
    scene.terrain->GeneratePointCloud();
    grass = Object::Create("TerrainDetails")->AddComponent<TerrainDetailsManager>();
    grass->grassMesh = std::make_shared<Mesh>("Blade");
    // The blade's tip lies along local z, so forward is the axis that has to end up on the
    // ground's normal. Its three indices are the count the indirect draw is checked for.
    grass->grassMesh->SetVertices({{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 1}});
    grass->grassMesh->SetTriangles({0, 1, 2});
    grass->grassMaterial = std::make_shared<Material>("Standard");
    camera = Object::Create("Camera")->AddComponent<Camera>();
    scene.match->activeCamera = camera;
  }
  ~Grass() override {
    Application::platform = RuntimePlatform::Desktop;
    SettingsStore::DeleteAll();
  }

  // Counts the blades kept with the samples and not the manager's own total, so comparing the two
  // shows whether any were lost on the way.
  int Blades() const {
    int blades = 0;
    for (const auto& sample : scene.terrain->terrainLowPointClouds) blades += static_cast<int>(sample.grassPoint.size());
    return blades;
  }
  // Frames have to pass between the request and the checks, so tests that read the result right
  // away go through this helper.
  void Generate() {
    grass->GenerateDetails();
    scene.Frames(3);
  }
  const NullRenderBackend& Drawn() const {
    return static_cast<NullRenderBackend&>(RenderSystem::Current().backend());
  }
};

// Levels 1 to 3 give 16 × level + 16 blades: level 2 gives 48 a sample, 9 × 48 = 432 in all. A
// missing key counts as level 1, and values outside 1 to 3 give none.
TEST_F(Grass, EachGreenSampleGrowsSixteenBladesALevelPlusSixteenAndLowGraphicsNone) {
  struct Case {
    // Empty means the key is absent from the store, which is a different case from a stored 0.
    std::optional<int> slider;
    int bladesPerSample;
  };
  // The zero cases follow level 3, so they also show that a new run removes the 576 blades of the
  // run before.
  const Case cases[] = {{std::nullopt, 32}, {1, 32}, {2, 48}, {3, 64}, {0, 0}, {4, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider ? std::to_string(*c.slider) : "no key");
    if (c.slider)
      SettingsStore::SetInt("GraphicsSlider", *c.slider);
    else
      SettingsStore::DeleteKey("GraphicsSlider");
    // A run without grass leaves this at 0. Unless it is set again, the next zero case would pass
    // without the manager having done anything.
    grass->grassViewDistance = 100.f;
    LogLines log;
    Generate();
    EXPECT_EQ(Blades(), GREEN_SAMPLES * c.bladesPerSample);
    EXPECT_EQ(grass->grassCount(), Blades());
    if (c.bladesPerSample == 0) {
      EXPECT_EQ(grass->grassViewDistance, 0.f);
      EXPECT_EQ(log.Count("[TerrainDetailsManager] stopped generating grass on low graphics."), 1);
    } else {
      EXPECT_EQ(log.Count("[TerrainDetailManager] " + std::to_string(Blades()) + " grass generated."), 1);
    }
  }
}

TEST_F(Grass, ABladeStandsAlongItsGroundsNormalWithinTenMetresOfItsSample) {
  Generate();
  // With no blades the loops below would check nothing and still pass.
  ASSERT_GT(Blades(), 0);
  for (const auto& sample : scene.terrain->terrainLowPointClouds)
    for (const TerrainDetailsManager::GrassPoint& blade : sample.grassPoint) {
      EXPECT_EQ(blade.id, sample.id);
      EXPECT_LE(std::abs(blade.pos.x - sample.pos.x), 10.f);
      EXPECT_LE(std::abs(blade.pos.z - sample.pos.z), 10.f);
      // The meadow's green is 200 / 255 = 0.784, so a blade's root lies about 0.196 m under the
      // ground.
      EXPECT_NEAR(blade.pos.y, sample.pos.y - 0.25f * sample.color.g, 1e-3f) << "sunk by a quarter of its green";
      EXPECT_GE(blade.scale.x, 0.2f);
      EXPECT_LE(blade.scale.y, 0.4f);
      EXPECT_LE(blade.scale.z, sample.color.g);
      const Matrix4x4 m = TerrainDetailsManager::BladeMatrix(blade);
      // A direction is transformed without the translation, so the result holds only the blade's
      // turn and its length, scale.z.
      const Vector3 up = m.MultiplyVector(Vector3::forward);
      EXPECT_NEAR(Vector3::Dot(up.normalized(), blade.normal.normalized()), 1.f, 1e-4f);
      EXPECT_NEAR(up.magnitude(), blade.scale.z, 1e-4f);
    }
}

// The ground is raised and its collider bakes the new shape while the grass grows: the
// blades stand on the raised ground, not on the shape the collider had before.
TEST_F(Grass, GrassGrownWhileTheGroundBakesStandsOnTheGroundTheBakeMakes) {
  // Grey 200 lifts the ground from 60 / 255 × 10 = 2.35 to 7.84, far more than the tolerance, so a
  // blade placed on the old collider cannot pass.
  SetPicture(*scene.terrain->terrainHeightMap, MapPicture(CELLS, CELLS, Color32(200, 200, 200, 255)));
  SetPicture(*scene.terrain->terrainColorMap, Meadow());
  scene.terrain->CreateShape();
  grass->GenerateDetails();
  // Waits for both conditions, as a finished bake says nothing about the blades and a blade count
  // says nothing about the bake.
  ASSERT_TRUE(scene.Until([&] { return !scene.terrain->isBakingMeshCollision && grass->grassCount() > 0; }));
  scene.Frames(3);
  ASSERT_EQ(Blades(), GREEN_SAMPLES * 32);
  // The height is asked for at the blade's own x and z, after the bake, so it comes from the new
  // collider and not from the sample.
  for (const auto& sample : scene.terrain->terrainLowPointClouds)
    for (const TerrainDetailsManager::GrassPoint& blade : sample.grassPoint)
      ASSERT_NEAR(blade.pos.y, WorldScene::GroundHeight(blade.pos.x, blade.pos.z) - 0.25f * sample.color.g, 1e-3f);
}

TEST(GrassRules, SamplesGrowGrassWhereGreenAndNotRedAndAFlatBladeTurnsAFullCircle) {
  EXPECT_TRUE(MapPicture::GrowsGrass(Color(0.f, 0.51f, 0.f)));
  EXPECT_FALSE(MapPicture::GrowsGrass(Color(0.f, 0.5f, 0.f))) << "green exactly 0.5";
  EXPECT_FALSE(MapPicture::GrowsGrass(Color(0.5f, 0.9f, 0.f))) << "red exactly 0.5";
  EXPECT_TRUE(MapPicture::GrowsGrass(Color(0.49f, 0.9f, 0.f)));
  EXPECT_EQ(TerrainDetailsManager::RaysPerSample(GraphicsAmount::low), 0);
  EXPECT_EQ(TerrainDetailsManager::RaysPerSample(GraphicsAmount::ultra), 64);

  // Only position and scale are set. A full turn ends where it began, so the matrix has to equal a
  // plain one without rotation, within the rounding of the sines and cosines.
  TerrainDetailsManager::GrassPoint flat;
  flat.pos = {1.f, 2.f, 3.f};
  flat.scale = {0.3f, 0.3f, 0.5f};
  const Matrix4x4 m = TerrainDetailsManager::BladeMatrix(flat);
  const Matrix4x4 expected = Matrix4x4::TRS(flat.pos, Quaternion::identity, flat.scale);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected.m[i], 1e-5f) << i;
}

TEST_F(Grass, TheCameraNearItsBladesDrawsThemInOneIndirectDrawAndRebuildsOnlyAfterFifteenMetres) {
  Generate();
  // The samples' distances are refreshed every half second; the camera then moves more than
  // 15 m, which rebuilds the matrices.
  scene.Frames(40);
  // From the origin this is √(20² + 30²) = 36 m, well past the 15 m that a rebuild needs.
  camera->transform().SetPosition({20.f, 30.f, 0.f});
  scene.Frames(2);
  const int visible = static_cast<int>(grass->grassPoints.size());
  ASSERT_GT(visible, 0);
  EXPECT_LE(visible, Blades()) << "only samples within 100 m";
  // In the indirect arguments, slot 0 is the number of indices per instance and slot 1 the number
  // of instances.
  EXPECT_EQ(grass->grassArgs[1], static_cast<uint32_t>(visible));
  EXPECT_EQ(grass->grassArgs[0], 3u) << "the blade's index count";
  EXPECT_EQ(grass->grassPositionBuffer->count(), visible);
  EXPECT_EQ(grass->grassMaterial->GetBuffer("meshMatrix"), grass->grassPositionBuffer);
  EXPECT_EQ(Drawn().instancedDrawsLastFrame, 1);
  EXPECT_EQ(Drawn().instancesLastFrame, visible);

  // Holding the old buffer keeps it alive, so a new one cannot land at the same address and pass
  // for it in the comparisons below.
  const std::shared_ptr<ComputeBuffer> built = grass->grassPositionBuffer;
  camera->transform().SetPosition({30.f, 30.f, 0.f});
  scene.Frames(2);
  EXPECT_EQ(grass->grassPositionBuffer, built) << "10 m is not enough";
  // The move is measured from the last rebuild, at x 20, and not from the last frame: 17 m
  // triggers it although the camera has just moved only 7 m.
  camera->transform().SetPosition({37.f, 30.f, 0.f});
  scene.Frames(2);
  EXPECT_NE(grass->grassPositionBuffer, built);

  // A blast flattens what lies within its radius; the next frame draws the rest.
  const TerrainManager::TerrainPointCloud* middle = nullptr;
  // Takes the sample with blades that lies nearest to the origin. The pointer leads into the
  // terrain's own list, so the point cloud must not be made again while it is in use.
  for (const auto& sample : scene.terrain->terrainLowPointClouds)
    if (!sample.grassPoint.empty() && (!middle || sample.pos.magnitude() < middle->pos.magnitude())) middle = &sample;
  ASSERT_TRUE(middle);
  scene.terrain->UpdateGrassPointExplosion(middle->pos, 6.f);
  int flattened = 0;
  for (const auto& sample : scene.terrain->terrainLowPointClouds)
    for (const auto& blade : sample.grassPoint) {
      // The distance is taken in three dimensions from each blade, not from its sample, so a blast
      // can flatten part of a sample's blades.
      EXPECT_EQ(blade.exploded, Vector3::Distance(blade.pos, middle->pos) < 6.f);
      flattened += blade.exploded ? 1 : 0;
    }
  ASSERT_GT(flattened, 0);
  // The camera stands still here, so the rebuild in this frame comes from the blast alone.
  scene.Frames(1);
  // The count taken with the camera at x 20 still holds at x 37, as the meadow's samples lie
  // within about 20 m of the centre on both axes and stay in view range.
  EXPECT_EQ(static_cast<int>(grass->grassPoints.size()), visible - flattened);
  EXPECT_EQ(Drawn().instancesLastFrame, visible - flattened);
}

TEST_F(Grass, ARefreshNearTheOriginWaitsUntilTheCameraLeavesItAndSwitchedOffGrassIsNotFlattened) {
  Generate();
  // √(5² + 5²) = 7.07 m from the origin, too short a move for the first rebuild.
  camera->transform().SetPosition({5.f, 5.f, 0.f});
  // Long enough for the samples' distances to be refreshed, so the empty list is due to the
  // camera's position and not to missing distances.
  scene.Frames(40);
  EXPECT_TRUE(grass->grassPoints.empty()) << "the first rebuild waits for a 15 m move from the origin";
  camera->transform().SetPosition({20.f, 5.f, 0.f});
  scene.Frames(2);
  const std::shared_ptr<ComputeBuffer> built = grass->grassPositionBuffer;
  ASSERT_TRUE(built);
  camera->transform().SetPosition({5.f, 5.f, 0.f});
  scene.Frames(2);
  // The camera is now exactly 15 m from the last rebuild, which is not more than 15, and 7.07 m
  // from the origin, so even a requested refresh leaves the buffer as it is.
  grass->RefreshGrassView();
  scene.Frames(2);
  EXPECT_EQ(grass->grassPositionBuffer, built);

  grass->grassViewDistance = 0.f;
  // The radius reaches across the whole meadow, so unmarked blades can only come from the view
  // distance of 0.
  scene.terrain->UpdateGrassPointExplosion(Vector3::zero, 100.f);
  for (const auto& sample : scene.terrain->terrainLowPointClouds)
    for (const auto& blade : sample.grassPoint) EXPECT_FALSE(blade.exploded);
  scene.Frames(1);
  EXPECT_EQ(Drawn().instancedDrawsLastFrame, 0) << "below 10 m nothing is drawn";
}

TEST_F(Grass, LowGraphicsThenTheGrassCommandLeavesNothingToDraw) {
  SettingsStore::SetInt("GraphicsSlider", 0);
  Generate();
  // Low graphics set the distance to 0. Raising it by hand brings back the range but no blades, so
  // there is still nothing to draw.
  grass->grassViewDistance = 130.f;
  scene.Frames(40);
  camera->transform().SetPosition({20.f, 30.f, 0.f});
  scene.Frames(2);
  EXPECT_EQ(Drawn().instancesLastFrame, 0);
}

TEST_F(Grass, TheDedicatedServerGrowsNoGrassAndDrawsNothing) {
  // Set before the grass is generated, as the platform decides there whether any grows. The
  // destructor puts it back.
  Application::platform = RuntimePlatform::DedicatedServer;
  LogLines log;
  Generate();
  // The camera moves and the distances are refreshed as in the drawing test, so the missing draw
  // is not due to a rebuild still waiting.
  camera->transform().SetPosition({20.f, 30.f, 0.f});
  scene.Frames(40);
  EXPECT_EQ(Blades(), 0);
  EXPECT_EQ(log.Count("[TerrainDetailsManager] stopped generating grass on linux server."), 1);
  EXPECT_EQ(Drawn().instancedDrawsLastFrame, 0);
}

TEST_F(Grass, AHeadlessClientGrowsNoGrass) {
  // Colours and graphics level would still give 288 blades; this switch alone makes the
  // difference.
  static_cast<NullRenderBackend&>(RenderSystem::Current().backend()).recordsFrames = false;
  Generate();
  EXPECT_EQ(Blades(), 0);
  EXPECT_EQ(grass->grassCount(), 0);
}

TEST_F(Grass, AHugePointCloudStopsAtTheBladeLimitAndSaysSo) {
  // The meadow would grow 9 × 32 = 288. As 100 is no multiple of 32, the limit has to hold in the
  // middle of a sample and not just between samples.
  grass->maxGrassBlades = 100;
  LogLines log;
  Generate();
  EXPECT_EQ(Blades(), 100);
  EXPECT_EQ(log.Count("[TerrainDetailsManager] stopped at 100 grass blades"), 1);
}
}  // namespace
