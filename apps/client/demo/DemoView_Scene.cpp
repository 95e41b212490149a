/*
 * Fills the active scene with the demo's world: light and sky, ground, props, woods and grass, and
 * two cameras. BuildScene calls one helper for each group, and they hand nothing to each other.
 * Place makes the plain mesh objects, while OnGround gives positions from the function that shapes
 * the terrain. Some helpers also write render settings and shader globals, which affect more than
 * the objects made here.
 */
#include <cmath>
#include <memory>

#include "apps/client/demo/DemoForest.h"
#include "apps/client/demo/DemoProps.h"
#include "apps/client/demo/DemoSpin.h"
#include "apps/client/demo/DemoTextures.h"
#include "apps/client/demo/DemoView.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace {
// Metres along one side, so the ground runs from -40 to 40. The woods reach out to 31 metres round
// a centre at z = 4 and still stand on it.
constexpr float kGroundSize = 80.f;

Object* Place(std::string_view name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 position,
              float yaw = 0.f, Vector3 scale = Vector3::one) {
  Object* object = Object::Create(name);
  object->transform().SetPosition(position);
  object->transform().SetRotation(Quaternion::Euler(0.f, yaw, 0.f));
  object->transform().SetLocalScale(scale);
  object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return object;
}

// The terrain is flat between its vertices, 80 / 64 = 1.25 metres apart, so its surface can differ
// slightly from this height.
Vector3 OnGround(float x, float z) { return {x, DemoProps::GroundHeight(x, z), z}; }

void AddLightAndSky() {
  Object* sun = Object::Create("Sun");
  // A directional light shines along its object's forward axis: the pitch of 42 degrees sends it
  // downwards, and only the rotation matters, not the position.
  sun->transform().SetRotation(Quaternion::Euler(42.f, -35.f, 0.f));
  Light* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = {1.f, 0.95f, 0.85f, 1.f};
  light->intensity = 1.05f;

  Object* lamp = Object::Create("Lamp");
  lamp->transform().SetPosition({-4.f, 1.5f, -2.f});
  Light* point = lamp->AddComponent<Light>();
  point->type = LightType::Point;
  point->color = {1.f, 0.6f, 0.25f, 1.f};
  point->intensity = 1.5f;
  // Both soldiers stand within these 6 metres, so the lamp's warm light reaches them.
  point->range = 6.f;

  RenderSettings::ambientMode = AmbientMode::Trilight;
  RenderSettings::ambientSkyColor = {0.50f, 0.56f, 0.66f, 1.f};
  RenderSettings::ambientEquatorColor = {0.40f, 0.40f, 0.38f, 1.f};
  RenderSettings::ambientGroundColor = {0.22f, 0.20f, 0.16f, 1.f};
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  // What remains of a colour is exp(-(density * distance)^2): at 50 metres that is exp(-0.36),
  // about 70 percent.
  RenderSettings::fogDensity = 0.012f;
  RenderSettings::fogColor = {0.68f, 0.76f, 0.84f, 1.f};
  Shader::SetGlobalFloat("_SkyFogAmount", 0.6f);
}

void AddGround() {
  auto terrain = std::make_shared<Material>("Terrain");
  // Each of the four textures has its own seed, so their blotches do not fall in the same places
  // where they blend.
  terrain->SetTexture("_MainTex1", DemoTextures::Noise(128, {0.30f, 0.46f, 0.17f, 1.f}, {0.42f, 0.55f, 0.22f, 1.f}, 1));
  terrain->SetTexture("_MainTex2", DemoTextures::Noise(128, {0.45f, 0.33f, 0.20f, 1.f}, {0.56f, 0.43f, 0.28f, 1.f}, 2));
  terrain->SetTexture("_MainTex3", DemoTextures::Noise(128, {0.20f, 0.36f, 0.13f, 1.f}, {0.27f, 0.42f, 0.16f, 1.f}, 3));
  terrain->SetTexture("_MainTex4", DemoTextures::Noise(128, {0.46f, 0.44f, 0.40f, 1.f}, {0.58f, 0.56f, 0.52f, 1.f}, 4));
  terrain->SetFloat("_TileSize", 6.f);
  // The mask is a shader global rather than a property of the material. Its 64 pixels match the 64
  // cells of the ground, and its road runs along the one in the ground's vertex colours.
  Shader::SetGlobalTexture("_TerrainMaskGlobal", DemoTextures::TerrainMask(64));
  Place("Terrain", DemoProps::Ground(kGroundSize, 64), terrain, Vector3::zero);
}

void AddProps() {
  // Shared by the house, the tank and both soldiers, so a change to it shows on all of them.
  auto painted = std::make_shared<Material>("Standard");
  // Sunk by 0.1, so that the walls' lower edge is less apt to hang free where the ground falls
  // away.
  Place("House", DemoProps::House(), painted, OnGround(-7.f, 8.f) + Vector3(0.f, -0.1f, 0.f), 20.f);
  Place("Tank", DemoProps::Tank(), painted, OnGround(3.5f, 2.f), -25.f);
  Object* soldier = Place("Soldier", DemoProps::Soldier(), painted, OnGround(-1.5f, -1.f), 160.f);
  soldier->AddComponent<DemoSpin>()->degreesPerSecond = 45.f;
  Place("Soldier", DemoProps::Soldier(), painted, OnGround(-0.4f, 0.2f), 200.f);

  auto checker = std::make_shared<Material>("Standard");
  checker->SetMainTexture(DemoTextures::Checker(64, 8, {0.95f, 0.95f, 0.90f, 1.f}, {0.15f, 0.18f, 0.25f, 1.f}));
  // The quad is centred on its origin and 1.6 high here, so lifting it by 0.9 leaves its lower
  // edge 0.1 above the ground.
  Place("Checker Board", DemoProps::Quad(), checker, OnGround(-4.5f, 2.5f) + Vector3(0.f, 0.9f, 0.f), -15.f,
        {1.6f, 1.6f, 1.f});

  auto stone = std::make_shared<Material>("Standard");
  stone->SetMainTexture(DemoTextures::Noise(64, {0.55f, 0.52f, 0.48f, 1.f}, {0.38f, 0.36f, 0.33f, 1.f}, 9));
  stone->SetFloat("_Scale", 0.7f);
  // Half the height would be 1, so a lift of 0.8 buries the lowest 0.2 and hides the uneven ground
  // along the wall's 6 metres.
  Place("Wall", DemoProps::Cube(), stone, OnGround(9.f, 10.f) + Vector3(0.f, 0.8f, 0.f), -40.f, {6.f, 2.f, 0.8f});
}

void AddForest() {
  auto leaves = std::make_shared<Material>("Standard");
  // For the path that draws from a list of matrices, which the trees take; the grass below goes by
  // buffers.
  leaves->SetEnableInstancing(true);
  Object* forest = Object::Create("Forest");
  DemoForest* trees = forest->AddComponent<DemoForest>();
  trees->mesh = DemoProps::Tree();
  trees->material = leaves;
  // An arc of woods beyond the clearing, in front of the camera.
  for (int i = 0; i < 40; ++i) {
    // From 12 to 168 degrees in steps of 4, an arc open towards the camera.
    const float a = (12.f + static_cast<float>(i) * 4.f) * Mathf::Deg2Rad;
    // Stepping by 7 modulo 11 scatters the distances between 17 and 31 metres without random
    // numbers: trees 0, 1 and 2 stand at 17, 26.8 and 21.2.
    const float r = 17.f + static_cast<float>((i * 7) % 11) * 1.4f;
    const float x = std::cos(a) * r, z = std::sin(a) * r + 4.f;
    const float s = 0.8f + static_cast<float>(i % 5) * 0.15f;
    // `a` is in radians and 57 is roughly the degrees in one, so each tree is turned about 4
    // degrees further than the last.
    trees->matrices.push_back(Matrix4x4::TRS(OnGround(x, z), Quaternion::Euler(0.f, a * 57.f, 0.f), {s, s, s}));
  }

  auto blades = std::make_shared<Material>("Standard");
  Object* meadow = Object::Create("Meadow");
  DemoForest* grass = meadow->AddComponent<DemoForest>();
  grass->mesh = DemoProps::GrassTuft();
  grass->material = blades;
  // DemoForest::Start copies the matrices into a buffer on this path, so the loop below must have
  // filled them before it runs.
  grass->indirect = true;
  for (int i = 0; i < 400; ++i) {
    // A grid of 20 x 20 tufts, each shifted by up to 0.4 so that no rows show. Tuft 45 is in
    // column 5 and row 2, so it starts from x = -4.5 and z = -4.4.
    const float x = -9.f + static_cast<float>(i % 20) * 0.9f + std::sin(static_cast<float>(i) * 1.7f) * 0.4f;
    const float z = -6.f + static_cast<float>(i / 20) * 0.8f + std::cos(static_cast<float>(i) * 2.3f) * 0.4f;
    grass->matrices.push_back(
        Matrix4x4::TRS(OnGround(x, z), Quaternion::Euler(0.f, static_cast<float>(i) * 37.f, 0.f), Vector3::one));
  }
}

void AddCameras() {
  Object* main = Object::Create("Main Camera");
  main->tag = "MainCamera";
  main->transform().SetPosition({0.f, 4.2f, -13.f});
  // LookRotation wants a direction, hence target minus position. The position is written out again
  // here and must follow the line above when the camera moves.
  main->transform().SetRotation(Quaternion::LookRotation(Vector3(0.f, 1.2f, 4.f) - Vector3(0.f, 4.2f, -13.f)));
  Camera* camera = main->AddComponent<Camera>();
  camera->fieldOfView = 55.f;
  camera->farClipPlane = 300.f;
  // A light grade over the finished picture, through the image-effect path.
  ImageEffect* grade = main->AddComponent<ImageEffect>();
  grade->material = std::make_shared<Material>("Grade");
  grade->material->SetFloat("_Contrast", 1.08f);
  grade->material->SetFloat("_Brightness", 1.03f);

  // A map view from above, drawn into a texture that a board in the scene shows.
  auto map = std::make_shared<RenderTexture>(256, 256, 24);
  Object* above = Object::Create("Map Camera");
  above->transform().SetPosition({0.f, 40.f, 4.f});
  // A pitch of 90 degrees looks straight down.
  above->transform().SetRotation(Quaternion::Euler(90.f, 0.f, 0.f));
  Camera* mapCamera = above->AddComponent<Camera>();
  mapCamera->orthographic = true;
  // Half the height of the view, so the square map covers 36 metres each way: x from -18 to 18 and
  // z from -14 to 22.
  mapCamera->orthographicSize = 18.f;
  // Cameras draw in order of depth, so the map is finished before the main camera draws the board
  // that shows it.
  mapCamera->depth = -1.f;
  mapCamera->clearFlags = CameraClearFlags::SolidColor;
  mapCamera->backgroundColor = {0.1f, 0.1f, 0.1f, 1.f};
  mapCamera->targetTexture = map;

  // Unlit, so the scene's light does not shade the map a second time.
  auto board = std::make_shared<Material>("Unlit");
  board->SetMainTexture(map);
  // Three metres high round a centre at 2.4, so the board's lower edge hangs 0.9 above the ground.
  Place("Map Board", DemoProps::Quad(), board, OnGround(6.f, 6.f) + Vector3(0.f, 2.4f, 0.f), 25.f, {3.f, 3.f, 1.f});
}
}  // namespace

void DemoView::BuildScene() {
  AddLightAndSky();
  AddGround();
  AddProps();
  AddForest();
  AddCameras();
}
