// The terrain's shadow bake on a small flat map under a box, with a tree that casts a shadow
// only while the bake lends it a collider.
#include <gtest/gtest.h>

#include "content/ProceduralMeshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"
#include "tests/world/WorldScene.h"
#include "world/AmbienceManager.h"

namespace {
constexpr int CELLS = 4;

TEST(ShadowBake, TexelsUnderAnOccluderTurnGreyByItsDistanceAndTheRestStayLit) {
  WorldScene scene(CELLS);
  scene.BuildTerrain(MapPicture(CELLS, CELLS), 1.f, 10.f, 0.f);
  Object* sun = Object::Create("Sun");
  sun->transform().SetEulerAngles({90, 0, 0});
  Object::Create("AmbienceManager")->AddComponent<AmbienceManager>()->mainLight = sun->AddComponent<Light>();
  // A roof 4 m up over world x below -0.5.
  Object* roof = Object::Create("Roof");
  roof->transform().SetPosition({-1.5f, 5.f, 0.f});
  roof->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 6.f});
  // A tree over the other corner: the bake gives it a collider of its own model.
  Object* tree = Object::Create("Tree_A_3");
  tree->transform().SetPosition({1.5f, 3.f, 1.5f});
  Object* model = Object::Create("Model");
  model->transform().SetParent(&tree->transform(), false);
  model->AddComponent<MeshFilter>()->SetSharedMesh(ProceduralMeshes::Cube());
  scene.map->spawnedObjects.emplace_back(tree);
  // A surface lying on the ground, 4 mm up and facing down onto it, as a texel's own ground
  // may lie where its ray starts.
  Object* film = Object::Create("Film");
  film->transform().SetPosition({0.f, 0.004f, -1.5f});
  film->AddComponent<MeshCollider>()->SetMesh(
      {{{-0.4f, 0, -0.5f}, {0.4f, 0, -0.5f}, {0.4f, 0, 0.5f}, {-0.4f, 0, 0.5f}}, {0, 1, 2, 0, 2, 3}, {}});
  LogLines log;

  const RoutineHandle bake = scene.map->StartRoutine(scene.map->BakeShadows());
  scene.Frames(2);
  ASSERT_EQ(scene.terrain->shadowCollisions.size(), 1u) << "the tree has a collider during the bake";
  ASSERT_TRUE(scene.Until([&] { return !bake.running(); }));

  const auto& shadows = scene.terrain->terrainShadowMap;
  ASSERT_TRUE(shadows);
  EXPECT_EQ(shadows->width(), CELLS * 6);
  EXPECT_EQ(shadows->height(), CELLS * 6);
  EXPECT_EQ(Shader::GetGlobalTexture("_ShadowMapGlobal"), TextureRef(shadows));
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_ShadowMapSizeGlobal"), 4.f);
  // Texel (x, z) lies at world (2 - x / 6, 0, 2 - z / 6).
  EXPECT_NEAR(shadows->GetPixel(23, 0).r, 4.f / 50.f, 0.005f) << "4 m under the roof";
  EXPECT_NEAR(shadows->GetPixel(3, 3).r, 2.5f / 50.f, 0.005f) << "2.5 m under the tree's cube";
  EXPECT_EQ(shadows->GetPixel(0, 23), Color::white) << "open sky";
  EXPECT_EQ(shadows->GetPixel(12, 21), Color::white) << "what lies within 1 cm of the ground is no occluder";
  EXPECT_TRUE(scene.terrain->shadowCollisions.empty());
  scene.Frames(1);
  EXPECT_EQ(model->GetComponent<MeshCollider>(), nullptr) << "the tree's collider is gone after the bake";
  EXPECT_EQ(log.Count("[GameManager] Finished rendering the shadows."), 1);
}
}  // namespace
