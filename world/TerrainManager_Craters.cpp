// Craters and marks on the terrain grid: the dig, the marks, the mesh push and bake that
// follow, and what a blast does to what stands around it.
#include <cmath>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "match/CorpseManager.h"
#include "match/GameManager.h"
#include "world/Destructable.h"
#include "world/MapManager.h"
#include "world/TerrainManager.h"

namespace {
constexpr float STEP_WAIT = 0.02f;
// Hard ground keeps its place and shows a faint mark; other ground a full one.
constexpr Color HARD_GROUND_MARK{0.5f, 0.f, 0.f, 0.5f};
constexpr Color GROUND_MARK{1.f, 0.f, 0.f, 1.f};
// A mark spreads its walk over frames, this many vertices a frame.
constexpr size_t MARK_VERTICES_PER_FRAME = 2500;
// A prop at the blast point tilts this many degrees.
constexpr float FALL_DEGREES = 30.f;
constexpr int BLAST_DAMAGE = 100;

bool MapDestruction() { return !GameManager::Instance || GameManager::Instance->mapDestruction; }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The mark of a vertex; clearing hard ground's blue lets the next blast there dig.
Color GroundMark(const Color& ground) { return MapPicture::IsHardGround(ground) ? HARD_GROUND_MARK : GROUND_MARK; }

// Props within r sink and tilt the more the nearer they stand; destructibles within 2 r are
// tested with the blast's radius.
void HitPlacedObjects(Vector3 point, float velocity, float r) {
  MapManager* map = MapManager::Instance;
  if (!map) return;
  for (const Ref<Object>& placed : map->spawnedObjects) {
    Object* object = placed.get();
    if (!object) continue;
    Transform& prop = object->transform();
    const float d = Vector3::Distance(prop.position(), point);
    if (d >= r) continue;
    const float k = 1.f - d / r;
    if (TerrainManager::IsSinkingObject(object->name))
      prop.SetPosition(prop.position() + Vector3::down * (k * velocity));
    if (TerrainManager::IsFallingObject(object->name)) {
      Vector3 euler = prop.eulerAngles();
      euler.x += FALL_DEGREES * k;
      prop.SetEulerAngles(euler);
    }
  }
  for (const Ref<Destructable>& listed : map->destructables) {
    Destructable* breakable = listed.get();
    if (breakable && Vector3::Distance(breakable->transform().position(), point) <= 2.f * r)
      breakable->DamageAtPoint(point, r, BLAST_DAMAGE, true);
  }
}
}  // namespace

void TerrainManager::DeformTerrain(Vector3 point, Vector3 normal, float velocity, float radius, bool updateTerrain,
                                   bool updateObjects) {
  StartRoutine(Crater(point, normal, velocity, radius, updateTerrain, updateObjects));
}

void TerrainManager::PaintTheTerrain(Vector3 point, float radius) {
  StopRoutine(paintTerrainCoroutine);
  paintTerrainCoroutine = StartRoutine(PaintMarks(point, radius));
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
      if (destruction && !MapPicture::IsHardGround(mark)) grid.vertices[i] += sink * (1.f - d / r);
      mark = GroundMark(mark);
    }
  }

  if (updateTerrain) {
    if (destruction)
      UpdateMesh(false);
    else
      PushColors();
    co_await Wait(STEP_WAIT);
    if (destruction) BakeCollision();
    co_await Wait(STEP_WAIT);
    UpdateGrassPointExplosion(point, r + 1.f);
  }
  r += 1.f;
  co_await Wait(STEP_WAIT);

  if (updateObjects && destruction) HitPlacedObjects(point, velocity, r);
  co_await Wait(STEP_WAIT);
  if (CorpseManager* corpses = CorpseManager::Instance) corpses->RemoveCorpses(point, r);
}

Routine TerrainManager::PaintMarks(Vector3 point, float radius) {
  if (!terrainMesh || !terrainMeshFilter || grid.vertices.empty()) co_return;
  const Matrix4x4 toWorld = TerrainTransform().localToWorldMatrix();
  for (size_t i = 0; i < grid.vertices.size(); ++i) {
    if (Vector3::Distance(toWorld.MultiplyPoint3x4(grid.vertices[i]), point) < radius)
      grid.colors[i] = GroundMark(grid.colors[i]);
    if (i % MARK_VERTICES_PER_FRAME == 0) co_await NextFrame();
  }
  PushColors();
  UpdateGrassPointExplosion(point, radius);
}
