// The grass of a peer that draws, on the shipped match scene: the map build makes the
// terrain's point cloud more than once and bakes the ground's collider on a worker, and the
// map must end with blades grown on that ground, kept with the samples the view draws them
// from.
#include <gtest/gtest.h>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/soldier/MatchSceneSession.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainManager.h"

namespace {
TEST(GrassSession, AfterDurarezeLoadsOnAPeerThatDrawsEveryBladeGrownStaysWithItsSample) {
  MatchSceneSession session;
  session.host.Run([] { static_cast<NullRenderBackend&>(RenderSystem::Current().backend()).recordsFrames = true; });
  session.Configure(session.host);
  ASSERT_TRUE(session.Until([&] { return MatchSceneSession::Joined(session.host); }));
  session.Until([] { return false; }, 120);
  session.host.Run([] {
    int kept = 0;
    for (const TerrainManager::TerrainPointCloud& sample : TerrainManager::Instance->terrainLowPointClouds)
      kept += static_cast<int>(sample.grassPoint.size());
    EXPECT_GT(TerrainDetailsManager::Instance->grassCount(), 0);
    EXPECT_EQ(kept, TerrainDetailsManager::Instance->grassCount());
  });
}
}  // namespace
