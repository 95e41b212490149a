// The play area, the scene camera's place over it and the terrain's shadow bake.
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/LoadingUI.h"
#include "world/AmbienceManager.h"
#include "world/MapManager.h"
#include "world/PlayArea.h"
#include "world/ShadowBake.h"
#include "world/TerrainManager.h"

// Works out the bounds from what stands in the world at the moment of the call, so it has to be
// called again after bases, flags or terrain move. A missing base counts as the world origin, and
// a flag whose object is gone is left out.
void MapManager::CalculatePlayBounds() {
  const auto basePosition = [this](size_t index) {
    const Transform* base = index < spawnPoints.size() ? spawnPoints[index].get() : nullptr;
    return base ? base->position() : Vector3::zero;
  };
  std::vector<Vector3> flagPositions;
  for (const Flag& flag : flags)
    if (const Object* object = flag.flagTransform.get()) flagPositions.push_back(object->transform().position());
  std::optional<PlayArea::Terrain> terrain;
  if (const TerrainManager* ground = TerrainManager::Instance) {
    const Transform& at = ground->TerrainTransform();
    terrain = PlayArea::Terrain{at.position(), at.localScale()};
  }
  playgroundBounds =
      PlayArea::PlayBounds(basePosition(0), basePosition(1), flagPositions, terrain, DEFAULT_TERRAIN_SIZE);

  Projector* outline = boundaryOutline.get();
  if (!outline) return;
  const PlayArea::Outline shape = PlayArea::OutlineOf(playgroundBounds);
  outline->transform().SetPosition(shape.position);
  outline->aspectRatio = shape.aspectRatio;
  outline->orthographicSize = shape.orthographicSize;
  outline->farClipPlane = shape.farClipPlane;
  // The far plane doubles as the outline's fade state. FadeOutline moves it on each frame and
  // applies this same threshold, so the two places must agree.
  outline->SetEnabled(outline->farClipPlane > PlayArea::OUTLINE_VISIBLE_FAR);
}

void MapManager::FadeOutline() {
  Projector* outline = boundaryOutline.get();
  if (!outline) return;
  // Unscaled time keeps the fade running when the game's time is slowed or stopped.
  outline->farClipPlane = PlayArea::FadeOutline(outline->farClipPlane, Time::unscaledDeltaTime);
  outline->SetEnabled(outline->farClipPlane > PlayArea::OUTLINE_VISIBLE_FAR);
}

void MapManager::AdjustSceneCamera(Camera* camera) {
  // The bounds come before the camera check, so callers without a camera still get them, and the
  // pose below reads the fresh values.
  CalculatePlayBounds();
  if (!camera) return;
  const PlayArea::CameraPose pose = PlayArea::SceneCameraPose(playgroundBounds);
  Transform& view = camera->transform();
  view.SetPosition(pose.position);
  view.SetEulerAngles(pose.eulerAngles);
  if (GameManager::Instance) {
    if (GameLibrary* library = GameLibrary::Instance) {
      library->sceneCamPos = view.position();
      const Vector3 angles = view.eulerAngles();
      library->sceneCamRot = Vector3(angles.x, angles.y, 0.f);
    }
  }
}

// Casts a ray from each texel of the terrain toward the sun and stores the shade in the shadow
// map. Trees get temporary mesh colliders for the rays to hit. The terrain is held through a Ref
// and tested again after suspensions, since it may be gone by then.
Routine MapManager::BakeShadows() {
  Ref<TerrainManager> terrain = TerrainManager::Instance;
  if (!terrain || !terrain->terrainHeightMap) co_return;
  const int xSize = terrain->grid.xSize, zSize = terrain->grid.zSize;
  // The map has several texels to a grid cell: with 4 per cell, a grid of 100 by 50 cells would
  // give 400 by 200 texels.
  const int width = xSize * ShadowBake::TEXELS_PER_CELL, depth = zSize * ShadowBake::TEXELS_PER_CELL;
  if (!terrain->terrainShadowMap)
    terrain->terrainShadowMap = std::make_shared<Texture2D>(width, depth, TextureFormat::RGB24, true);
  std::shared_ptr<Texture2D> shadows = terrain->terrainShadowMap;
  Shader::SetGlobalTexture("_ShadowMapGlobal", shadows);
  Shader::SetGlobalFloat("_ShadowMapSizeGlobal",
                         terrain->TerrainTransform().localScale().x * static_cast<float>(xSize));
  // Everything starts white, and the loop below writes only texels with an occluder, so this is
  // what leaves open ground lit. The count comes from the texture itself, as an existing map is
  // reused.
  shadows->SetPixels(std::vector<Color>(static_cast<size_t>(shadows->width()) * shadows->height(), Color::white));
  shadows->Apply();
  co_await NextFrame();

  // Trees of one kind share their mesh, so each shape is baked once.
  std::map<const Mesh*, std::shared_ptr<const PhysicsBakedMesh>> bakedTrees;
  if (!terrain) co_return;
  terrain->shadowCollisions.clear();
  // There is no suspension inside this loop, and it should stay that way: spawnedObjects could
  // change during a frame's wait and invalidate the iteration.
  for (const Ref<Object>& placed : spawnedObjects) {
    Object* tree = placed.get();
    if (!tree || !StringUtil::Contains(tree->name, "Tree_A") || tree->transform().childCount() == 0) continue;
    Object& model = tree->transform().GetChild(0)->gameObject();
    const MeshFilter* filter = model.GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) continue;
    auto& baked = bakedTrees[mesh.get()];
    // The triangles are baked at the first tree of a mesh, and later trees take the same result.
    // Fifty trees of two shapes cost two bakes.
    if (!baked) baked = PhysicsBakedMesh::Bake({mesh->vertices(), mesh->triangles(), {}});
    auto* collider = model.AddComponent<MeshCollider>();
    collider->SetBakedMesh(baked);
    // The colliders are recorded so that they can be removed after the bake; they serve no other
    // purpose here.
    terrain->shadowCollisions.emplace_back(collider);
  }
  co_await NextFrame();

  const Light* sun = AmbienceManager::Instance ? AmbienceManager::Instance->mainLight.get() : nullptr;
  // A light's forward is the way its rays travel, so the opposite points at the sun. Without a
  // main light the rays go straight up.
  const Vector3 towardSun = sun ? -sun->transform().forward() : Vector3::up;
  const int count = width * depth;
  int i = 0;
  for (int z = 0; z < depth; ++z) {
    // The counter i runs on across rows: at a width of 100, x 3 in row 2 is texel 203. It drives
    // the progress, the uploads and the yields.
    for (int x = 0; x < width; ++x, ++i) {
      // Tested for each texel because the loop may just have resumed from a yield.
      if (!terrain) co_return;
      const Vector3 local = ShadowBake::LocalPoint(*terrain->terrainHeightMap, xSize, zSize, x, z);
      const Vector3 origin = terrain->TerrainTransform().TransformPoint(local);
      if (const std::optional<float> distance = ShadowBake::OccluderDistance(origin, towardSun))
        shadows->SetPixel(x, z, ShadowBake::Shade(*distance));
      if (LoadingUI* loading = LoadingUI::Instance)
        loading->Loading("Baking Shadows..", static_cast<float>(i), static_cast<float>(count));
      // Uploading after every texel would be far too slow, so the changes go up in batches. The
      // Apply after the loop covers the last, incomplete batch.
      if (i % ShadowBake::TEXELS_PER_APPLY == 0) shadows->Apply();
      if (i % ShadowBake::TEXELS_PER_FRAME == 0) co_await NextFrame();
    }
  }
  shadows->Apply();
  co_await NextFrame();

  if (terrain) {
    for (const Ref<MeshCollider>& collider : terrain->shadowCollisions) Object::Destroy(collider.get());
    terrain->shadowCollisions.clear();
  }
  if (LoadingUI* loading = LoadingUI::Instance) loading->Loading("", 0.f, 0.f);
  Log::Info("[GameManager] Finished rendering the shadows.");
}
