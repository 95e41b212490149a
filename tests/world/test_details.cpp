// The detail scatter: points under a guide mesh, drawn where the guide is blue, nearest
// first, as many as the graphics level allows.
#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/world/WorldScene.h"
#include "world/DrawMeshInstanced.h"

namespace {
constexpr Color BLUE{0.f, 0.f, 1.f, 1.f};
constexpr Color GREY{0.5f, 0.5f, 0.5f, 1.f};

// A level terrain 100 m across, with a camera and a renderer that counts the instances it draws.
struct Details : ::testing::Test {
  WorldScene scene{20};
  Details() {
    // The graphics level lives in the settings store, which outlasts a test. It is emptied before
    // and after, so no test starts with a level that another one left.
    SettingsStore::DeleteAll();
    static_cast<NullRenderBackend&>(RenderSystem::Current().backend()).recordsFrames = true;
    Object::Create("Camera")->AddComponent<Camera>();
    scene.BuildTerrain(MapPicture(20, 20, Color32(60, 60, 60, 255)), 5.f, 10.f);
  }
  ~Details() override { SettingsStore::DeleteAll(); }

  // A guide of vertices 1 m over the ground along x, every other one blue, and the scatter
  // on an object at `at`.
  // Without a local player the view point is the scatter's own position, here 31 m from the
  // origin so that the first frame passes the 30 m threshold.
  DrawMeshInstanced* Scatter(int vertices, Vector3 at = {31.f, 0.f, 0.f}) {
    Object* guideObject = Object::Create("Guide");
    std::vector<Vector3> points;
    std::vector<Color> colors;
    const float ground = WorldScene::GroundHeight(0.f, 0.f);
    for (int i = 0; i < vertices; ++i) {
      // Spreads the vertices evenly from x = -20 towards 20. With ten of them they are 4 m apart
      // and the last stands at 16, all over the terrain.
      points.emplace_back(-20.f + 40.f * static_cast<float>(i) / static_cast<float>(vertices), ground + 1.f, 0.f);
      colors.push_back(i % 2 == 0 ? BLUE : GREY);
    }
    auto mesh = std::make_shared<Mesh>("Guide");
    mesh->SetVertices(points);
    mesh->SetColors(colors);
    guideObject->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    Object* object = Object::Create("Details");
    object->transform().SetPosition(at);
    auto* details = object->AddComponent<DrawMeshInstanced>();
    // The fields are filled in before the caller runs the next frame, in which the scatter places
    // its points from them.
    details->geometryMesh = guideObject->GetComponent<MeshFilter>();
    details->objectMesh = std::make_shared<Mesh>("Pebble");
    details->objectMesh->SetVertices({{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f}});
    details->objectMesh->SetTriangles({0, 1, 2});
    details->objectMat = std::make_shared<Material>("Standard");
    return details;
  }
  const NullRenderBackend& Drawn() const {
    return static_cast<NullRenderBackend&>(RenderSystem::Current().backend());
  }
};

TEST(DetailRules, TheGraphicsLevelSetsRaysAndInstancesOrSwitchesTheScatterOff) {
  struct Case {
    int slider, rays, objects;
    bool on;
  };
  // Only levels 1 to 3 draw details. Any other value tested here, below or above, gives one ray,
  // no objects and the scatter off.
  const Case cases[] = {{1, 5, 150, true}, {2, 7, 300, true}, {3, 10, 500, true},
                        {0, 1, 0, false},  {4, 1, 0, false},  {-1, 1, 0, false}};
  for (const Case& c : cases) {
    const DrawMeshInstanced::Level level = DrawMeshInstanced::LevelFor(c.slider);
    EXPECT_EQ(level.rays, c.rays) << c.slider;
    EXPECT_EQ(level.objects, c.objects) << c.slider;
    EXPECT_EQ(level.on, c.on) << c.slider;
  }
  // The normal is left at its default of zero, the case in which there is no direction to align
  // the instance with.
  DrawMeshInstanced::Vertex flat;
  flat.pos = {1.f, 2.f, 3.f};
  flat.rnd = {0.f, 0.9f, 0.f};
  const Matrix4x4 m = DrawMeshInstanced::InstanceMatrix(flat, 2.f);
  const Vector3 along = m.MultiplyVector(Vector3::forward);
  EXPECT_NEAR(along.normalized().y, 1.f, 1e-4f) << "a zero normal stands the instance upright";
  // The scale is 2 and the stretch 3 * 0.9 = 2.7, so the forward axis, which now points up, is 5.4
  // long.
  EXPECT_NEAR(along.magnitude(), 2.f * 2.7f, 1e-3f) << "stretched by three times rnd.y";
}

TEST_F(Details, WithoutAGraphicsKeyTheSceneValuesScatterAndTheBlueNearestAreDrawnUpToTheLimit) {
  DrawMeshInstanced* details = Scatter(10);
  scene.Frames(1);
  ASSERT_EQ(details->geometryVertices.size(), 20u) << "two rays a vertex, all on the terrain";
  // Five of the ten guide vertices are blue, and with two rays each they give ten instances. The
  // points under the grey ones are kept but not drawn.
  EXPECT_EQ(details->matrices.size(), 10u) << "the blue half";
  EXPECT_EQ(Drawn().instancesLastFrame, 10);

  details->objectNumber = 3;
  // The view point moves 51 m, past the 30 m threshold, so the list is made anew. The blue
  // vertices nearest to it are at x = -20 and x = -12 with four points between them, enough for
  // the limit of 3.
  details->transform().SetPosition({-20.f, 0.f, 0.f});
  scene.Frames(1);
  ASSERT_EQ(details->matrices.size(), 3u);
  for (const Matrix4x4& instance : details->matrices)
    EXPECT_LT(instance.GetPosition().x, -10.f) << "the nearest to the view point";
}

TEST_F(Details, AFarViewPointLeavesTheDetailsUndrawnAndTheScatterRepeats) {
  DrawMeshInstanced* details = Scatter(6, {300.f, 0.f, 0.f});
  scene.Frames(1);
  // The list must exist and be empty, which shows that the range was worked out and found nothing,
  // not that it has yet to run.
  ASSERT_TRUE(details->geometryVerticesInRange);
  EXPECT_TRUE(details->geometryVerticesInRange->empty()) << "beyond 120 m";
  EXPECT_TRUE(details->matrices.empty());

  DrawMeshInstanced* again = Scatter(6, {300.f, 0.f, 0.f});
  scene.Frames(1);
  // The sizes are compared first because the loop below uses one index for both lists.
  ASSERT_EQ(again->geometryVertices.size(), details->geometryVertices.size());
  for (size_t i = 0; i < details->geometryVertices.size(); ++i)
    EXPECT_EQ(again->geometryVertices[i].rnd, details->geometryVertices[i].rnd) << "the same seed, the same scatter";
}

TEST_F(Details, TheGraphicsLevelTakesOverAndAnOffLevelSwitchesTheScatterOff) {
  // The level is set before the scatter is made and replaces its own numbers: 4 vertices with 10
  // rays each give 40 points.
  SettingsStore::SetInt("GraphicsSlider", 3);
  DrawMeshInstanced* details = Scatter(4);
  scene.Frames(1);
  EXPECT_EQ(details->geometryVertices.size(), 40u);
  EXPECT_EQ(details->objectNumber, 500);

  // The new level is read by a scatter made after it, so a second one is created here.
  SettingsStore::SetInt("GraphicsSlider", 0);
  DrawMeshInstanced* off = Scatter(4);
  scene.Frames(1);
  EXPECT_FALSE(off->enabled());
  EXPECT_EQ(off->objectNumber, 0);
  EXPECT_TRUE(off->geometryVertices.empty());
}

TEST_F(Details, TheRangeListKeepsTheTenThousandNearest) {
  DrawMeshInstanced* details = Scatter(2);
  scene.Frames(1);
  details->geometryVertices.assign(10001, DrawMeshInstanced::Vertex{});
  // The points lie 1 cm apart from 0 to 100 m, all within the 120 m range, so only the cap of
  // 10,000 can drop one. The point at 100 m goes, and the last one kept is number 9999 at 99.99 m.
  for (size_t i = 0; i < details->geometryVertices.size(); ++i)
    details->geometryVertices[i].pos = {static_cast<float>(i) * 0.01f, 0.f, 0.f};
  details->_viewPosition = Vector3::zero;
  // Called directly with a view point set by hand, so no frame can place the points or the view
  // anew in between.
  details->GetVertInRange();
  ASSERT_EQ(details->geometryVerticesInRange->size(), 10000u);
  EXPECT_EQ(details->geometryVerticesInRange->back().pos.x, 99.99f);
}
}  // namespace
