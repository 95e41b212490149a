/*
 * Tests how a camera maps between world, screen and viewport points, which pixels it measures in,
 * and which camera counts as the main one. Expected values rest on the 1280 x 720 screen and the
 * tilted, off-origin pose that the fixture sets, so a mapping that ignored position or rotation
 * would fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/image/RenderTexture.h"
#include "engine/render/Camera.h"

namespace {
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The engine is a member and so exists before the constructor's body creates the camera object.
// The screen size is static and is set again for each test.
struct CameraTest : ::testing::Test {
  CameraTest() {
    Screen::width = 1280;
    Screen::height = 720;
    camera = Object::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({1.f, 2.f, 3.f});
    camera->transform().SetRotation(Quaternion::Euler(10.f, 30.f, 0.f));
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, APointStraightAheadLandsAtTheScreenCentreAndOneBehindHasNegativeDepth) {
  const Transform& t = camera->transform();
  // The screen's centre is 1280 / 2 by 720 / 2, and z is the distance along the camera's forward
  // axis in metres, not a 0 to 1 depth.
  ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 10.f), {640.f, 360.f, 10.f});
  EXPECT_NEAR(camera->WorldToScreenPoint(t.position() - t.forward() * 5.f).z, -5.f, 1e-4f);
  // Half the vertical field of view up, at 20 m, is the top edge.
  const float up = 20.f * std::tan(30.f * Mathf::Deg2Rad);
  // Half of a 60 degree field of view is 30 degrees, so the top edge at 20 m is 20 * tan(30°),
  // about 11.55 m, above the axis.
  ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 20.f + t.up() * up), {640.f, 720.f, 20.f});

  const Ray ray = camera->ScreenPointToRay({640.f, 360.f, 0.f});
  ExpectNear(ray.direction, t.forward(), 1e-4f);
  // The ray starts on the near plane, not at the camera's own position.
  ExpectNear(ray.origin, t.position() + t.forward() * camera->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
  for (const bool orthographic : {false, true}) {
    camera->orthographic = orthographic;
    // These points are in the camera's space, so their z is the depth that the screen point must
    // carry. The way back needs it: a pixel without a depth fits a whole line of points.
    for (const Vector3 local : {Vector3(0.f, 0.f, 5.f), Vector3(-3.f, 1.5f, 12.f), Vector3(7.f, -4.f, 40.f)}) {
      const Vector3 world = camera->transform().TransformPoint(local);
      const Vector3 screen = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
      ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 2e-3f);
    }
  }
}

TEST_F(CameraTest, ACameraWithATargetMeasuresItsScreenInTheTargetsPixels) {
  camera->targetTexture = std::make_shared<RenderTexture>(300, 200, 24);
  EXPECT_EQ(camera->pixelWidth(), 300);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
  const Transform& t = camera->transform();
  ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 3.f), {150.f, 100.f, 3.f});
  // Without a target the camera measures by the screen again.
  camera->targetTexture.reset();
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.f / 720.f);
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneTaggedMainCameraWithTheHighestDepth) {
  // The fixture's camera is enabled but has no tag yet, so there is no main camera.
  EXPECT_EQ(Camera::main(), nullptr);
  camera->gameObject().tag = "MainCamera";
  auto* deeper = Object::Create("Deeper")->AddComponent<Camera>();
  deeper->gameObject().tag = "MainCamera";
  deeper->depth = 1.f;
  auto* untagged = Object::Create("Untagged")->AddComponent<Camera>();
  // The highest depth of the three, yet without the tag it is not considered, though it still
  // counts among all cameras.
  untagged->depth = 5.f;

  EXPECT_EQ(Camera::main(), deeper);
  EXPECT_EQ(Camera::allCamerasCount(), 3);
  deeper->SetEnabled(false);
  EXPECT_EQ(Camera::main(), camera);
  // Deactivating the object takes its camera out just as disabling the component does.
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}
}  // namespace
