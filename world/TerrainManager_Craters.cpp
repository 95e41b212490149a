// Craters on the terrain grid: the dig, the marks, and the mesh push and bake that follow.
#include <cmath>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "match/GameManager.h"
#include "world/TerrainManager.h"

namespace {
constexpr float STEP_WAIT = 0.02f;
// Hard ground keeps its place and shows a faint mark; other ground a full one.
constexpr Color HARD_GROUND_MARK{0.5f, 0.f, 0.f, 0.5f};
constexpr Color GROUND_MARK{1.f, 0.f, 0.f, 1.f};

bool MapDestruction() { return !GameManager::Instance || GameManager::Instance->mapDestruction; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What a blast does to what stands on the ground around the crater: props sunk and tilted,
// destructibles broken, corpses cleared. Their owners take these over.
void HitPlacedObjects(Vector3, float, float) {}
void ClearCorpses(Vector3, float) {}
}  // namespace

void TerrainManager::DeformTerrain(Vector3 point, Vector3 normal, float velocity, float radius, bool updateTerrain,
                                   bool updateObjects) {
  StartRoutine(Crater(point, normal, velocity, radius, updateTerrain, updateObjects));
}

Routine TerrainManager::Crater(Vector3 point, Vector3 normal, float velocity, float radius, bool updateTerrain,
                               bool updateObjects) {
  if (!terrainMesh || !terrainMeshFilter || grid.vertices.empty()) co_return;
  const bool destruction = MapDestruction();
  float r = radius;
  if (velocity != 0.f && r != 0.f) {
    const Transform& terrain = TerrainTransform();
    const Matrix4x4 toWorld = terrain.localToWorldMatrix();
    // Scale included, so the depth is in metres whatever the terrain's height.
    Vector3 sink = terrain.InverseTransformVector(normal) * -velocity;
    if (!Finite(sink)) sink = Vector3::zero;
    for (size_t i = 0; i < grid.vertices.size(); ++i) {
      const Vector3 world = toWorld.MultiplyPoint3x4(grid.vertices[i]);
      const float d = Vector3::Distance(world, point);
      if (d >= r) continue;
      // Ground dug this deep takes no more blasts from here, nor do the objects around it.
      if (Vector3::Distance(world, toWorld.MultiplyPoint3x4(grid.default_vertices[i])) > MAX_CRATER_DEPTH) co_return;
      Color& mark = grid.colors[i];
      if (MapPicture::IsHardGround(mark)) {
        mark = HARD_GROUND_MARK;
        continue;
      }
      if (destruction) grid.vertices[i] += sink * (1.f - d / r);
      mark = GROUND_MARK;
    }
  }

  if (updateTerrain) {
    if (destruction)
      UpdateMesh(false);
    else
      terrainMesh->SetColors(grid.colors);
    co_await Wait(STEP_WAIT);
    if (destruction) BakeCollision();
    co_await Wait(STEP_WAIT);
    UpdateGrassPointExplosion(point, r + 1.f);
  }
  r += 1.f;
  co_await Wait(STEP_WAIT);

  if (updateObjects && destruction) HitPlacedObjects(point, velocity, r);
  co_await Wait(STEP_WAIT);
  ClearCorpses(point, r);
}
