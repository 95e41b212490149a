// Mesh subdivision and the screen effects' switches.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "world/MeshSubdivision.h"
#include "world/ScreenEffects.h"

namespace {
TEST(MeshSubdivision, EachTriangleBecomesFourAndASharedEdgeGetsOneMiddle) {
  Mesh quad("Quad");
  quad.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}});
  quad.SetNormals({{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}});
  // The two triangles share the edge 0-2, so its middle is wanted by both. Two triangles become
  // eight, which is 24 indices.
  quad.SetTriangles({0, 1, 2, 0, 2, 3});
  MeshSubdivision::Subdivide(quad);
  EXPECT_EQ(quad.triangles().size(), 24u);
  EXPECT_EQ(quad.vertexCount(), 4 + 5) << "five edges, the diagonal shared";
  // The first triangle's twelve indices are its three corner pieces, each starting at the old
  // corner, and then the centre piece.
  const std::vector<int> first(quad.triangles().begin(), quad.triangles().begin() + 12);
  // m01 = 4 (middle of 0-1), m12 = 5, m20 = 6.
  EXPECT_EQ(first, (std::vector<int>{0, 4, 6, 1, 5, 4, 2, 6, 5, 4, 5, 6}));
  EXPECT_EQ(quad.vertices()[4], Vector3(1, 0, 0));
  EXPECT_EQ(quad.normals()[4], Vector3(0, 1, 0));
  EXPECT_EQ(quad.vertices()[6], Vector3(1, 0, 1)) << "the diagonal's middle";
  // The second triangle reuses 6 for the edge 0-2, so 7 is the middle of 2-3. Its normals (1, 0,
  // 0) and (-1, 0, 0) sum to zero, and the result must be a zero vector, not a division by zero
  // length.
  EXPECT_EQ(quad.normals()[7], Vector3::zero) << "opposite normals cancel out";
}

TEST(ScreenEffects, TheBlurAndTheLensFollowTheirSettingsAndTheDepthModeItsComponent) {
  Engine engine;
  auto& drawn = static_cast<NullRenderBackend&>(RenderSystem::Current().backend());
  drawn.recordsFrames = true;
  // The store is shared static state, so it is cleared before the keys are set and again at the
  // end, or other tests would see them.
  SettingsStore::DeleteAll();
  // Set before the effects are added, because their enabled state is checked before a frame has
  // run.
  SettingsStore::SetString("FisheyeLensEffect", "true");
  Object* view = Object::Create("Camera");
  auto* camera = view->AddComponent<Camera>();
  auto* blur = view->AddComponent<FakeMotionBlur>();
  auto* lens = view->AddComponent<FisheyeLensEffect>();
  auto* grade = view->AddComponent<CustomPostProcessing>();
  grade->material = std::make_shared<Material>("ScreenGrade");
  auto* bright = view->AddComponent<BrightnessEffect>();
  bright->SetBrightness(1.3f);
  bright->SetContrast(0.8f);
  auto* depth = view->AddComponent<SetDepthTextureMode>();
  EXPECT_FALSE(blur->enabled()) << "no MotionBlur key";
  EXPECT_TRUE(lens->enabled());
  EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::Depth);

  engine.Frame(1.f / 60.f);
  engine.Frame(1.f / 60.f);
  // The blur is switched off and the depth mode only changes a camera field, so neither adds a
  // blit to the three.
  EXPECT_EQ(drawn.blitsLastFrame, 3) << "the lens, the grade and the brightness";
  // The test never gives this effect a material, so the effect must have made its own by now.
  ASSERT_TRUE(bright->material);
  EXPECT_EQ(bright->material->GetFloat("_Brightness"), 1.3f);
  EXPECT_EQ(bright->material->GetFloat("_Contrast"), 0.8f);

  depth->SetEnabled(false);
  EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::None);
  SettingsStore::DeleteAll();
}
}  // namespace
