/*
 * Checks the box in which a match is played and the two views derived from it, the outline seen
 * from above and the scene camera. Without flags the box comes from the terrain, or from defaults
 * if there is none; with flags it encloses the bases and flags plus a margin. The conquest test
 * feeds its box into the outline and the camera, so those numbers depend on the ones checked
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/PlayArea.h"

namespace {
constexpr float DEFAULT_SIZE = 3.f;

TEST(PlayArea, ATeamMatchPlaysAroundTheTerrainWhateverTheBases) {
  const Bounds area = PlayArea::PlayBounds({-900, 0, 0}, {900, 0, 0}, {},
                                           PlayArea::Terrain{{10, -5, 20}, {3, 40, 3}}, DEFAULT_SIZE);
  EXPECT_EQ(area.center, Vector3(10, -5, 20));
  EXPECT_EQ(area.size(), Vector3(720, 250, 720));
}

TEST(PlayArea, AMapWithoutATerrainPlaysAroundTheOriginAtTheDefaultSize) {
  const Bounds area = PlayArea::PlayBounds({-300, 10, 0}, {300, 10, 0}, {}, std::nullopt, DEFAULT_SIZE);
  EXPECT_EQ(area.center, Vector3::zero);
  EXPECT_EQ(area.size(), Vector3(720, 250, 720)) << "not an empty box that everyone is outside of";
}

TEST(PlayArea, AConquestMapPlaysAroundItsBasesAndFlagsWithFiftyMetresToSpare) {
  const std::vector<Vector3> flags = {{0, 40, 100}};
  const Bounds area = PlayArea::PlayBounds({-300, 10, 0}, {300, 10, 0}, flags,
                                           PlayArea::Terrain{{0, 0, 0}, {3, 40, 3}}, DEFAULT_SIZE);
  EXPECT_EQ(area.center, Vector3(0, 25, 50));
  // The points span 600 x 30 x 100, and 50 on each side makes 700 x 130 x 200.
  EXPECT_EQ(area.size(), Vector3(700, 130, 200));

  const PlayArea::Outline outline = PlayArea::OutlineOf(area);
  // The centre's height 25 plus half of 130 is 90.
  EXPECT_EQ(outline.position, Vector3(0, 90, 50)) << "over the top of the box";
  // Width over depth, 700 / 200; the orthographic size below is half the depth.
  EXPECT_FLOAT_EQ(outline.aspectRatio, 3.5f);
  EXPECT_FLOAT_EQ(outline.orthographicSize, 100.f);
  EXPECT_FLOAT_EQ(outline.farClipPlane, 260.f);
  float far = outline.farClipPlane;
  int frames = 0;
  while (far > PlayArea::OUTLINE_VISIBLE_FAR) {
    far = PlayArea::FadeOutline(far, 1.f / 60.f);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.f, 8.4f, 0.1f) << "the outline is hidden after about 8.4 s of real time";

  const PlayArea::CameraPose camera = PlayArea::SceneCameraPose(area);
  EXPECT_NEAR(camera.position.x, -480.7f, 0.05f);
  EXPECT_NEAR(camera.position.y - area.center.y, 406.7f, 0.05f);
  EXPECT_NEAR(camera.position.z, 50.f, 1e-3f);
  const Vector3 down = area.center - camera.position;
  // The camera is about 481 back and 407 up, so the centre lies about 40.2 degrees down and the
  // expected pitch is about 41.2.
  const float lookPitch = std::atan2(-down.y, std::hypot(down.x, down.z)) * 180.f / 3.14159265f;
  EXPECT_NEAR(camera.eulerAngles.x, lookPitch + 1.f, 1e-3f) << "a further degree down for 200 m of depth";
  EXPECT_NEAR(camera.eulerAngles.y, 90.f, 1e-3f) << "looking along +x at the centre";
}
}  // namespace
