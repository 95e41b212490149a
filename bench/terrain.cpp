// The official map "Durareze" as every peer builds it: the terrain mesh from its pictures, the
// collision bake of that mesh, and the map loader over its object list. When the built-in map
// is missing, the generator's output stands in for it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/OfficialMapGenerator.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/Mesh.h"
#include "match/GameManager.h"
#include "world/MapManager.h"
#include "world/MapText.h"
#include "world/TerrainManager.h"

namespace {
struct OfficialMap {
  std::string mapText;
  std::vector<uint8_t> heightMap;
  std::vector<uint8_t> colorMap;
};

std::vector<uint8_t> Builtin(const std::string& name) {
  const auto bytes = Resources::Load("Editor_Maps/Durareze/" + name);
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

const OfficialMap& Durareze() {
  static const OfficialMap map = [] {
    RegisterBuiltinResources();
    RegisterPlaceableTemplates();
    Physics::DefineStandardLayers();
    if (const auto text = Resources::LoadText("Editor_Maps/Durareze/Map"))
      return OfficialMap{*text, Builtin("HeightMap"), Builtin("ColorMap")};
    MapFolderFiles generated = OfficialMapGenerator::Generate();
    return OfficialMap{generated.mapText, generated.heightMap, generated.colorMap};
  }();
  return map;
}

// A match scene's world: the controller, the terrain with the map's pictures, the map.
struct World {
  Engine engine;
  TerrainManager* terrain = nullptr;
  MapManager* map = nullptr;
  World() {
    Object::Create("GameManager")->AddComponent<GameManager>()->matchType = MatchType::conquest;
    terrain = Object::Create("Terrain")->AddComponent<TerrainManager>();
    map = Object::Create("MapManager")->AddComponent<MapManager>();
    terrain->InitializeTerrain();
    terrain->LoadMapPictures(Durareze().heightMap, Durareze().colorMap);
  }
};

// The grid from the pictures and its push into the mesh, normals included.
void BM_DurarezeTerrainMesh(benchmark::State& state) {
  World world;
  for (auto _ : state) world.terrain->CreateShape();
  state.counters["vertices"] = world.terrain->terrainMesh->vertexCount();
}
BENCHMARK(BM_DurarezeTerrainMesh)->Unit(benchmark::kMillisecond);

// What the bake job's worker does with the mesh after each crater.
void BM_DurarezeCollisionBake(benchmark::State& state) {
  World world;
  world.terrain->CreateShape();
  const Mesh& mesh = *world.terrain->terrainMesh;
  const PhysicsMesh snapshot{mesh.vertices(), mesh.triangles(), mesh.uv()};
  for (auto _ : state) benchmark::DoNotOptimize(PhysicsBakedMesh::Bake(snapshot));
  state.counters["triangles"] = static_cast<double>(snapshot.triangles.size() / 3);
}
BENCHMARK(BM_DurarezeCollisionBake)->Unit(benchmark::kMillisecond);

// The loader over the whole object list, its frame pauses included; each run on a new scene.
void BM_DurarezeLoadMapData(benchmark::State& state) {
  const std::vector<std::string> lines = MapText::Lines(Durareze().mapText);
  size_t placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->map->customMapData = lines;
    state.ResumeTiming();
    const RoutineHandle load = world->map->StartRoutine(world->map->LoadMapData());
    while (load.running()) world->engine.Frame(1.f / 60.f);
    placed = world->map->SpawnedObjects().size();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["objects"] = static_cast<double>(placed);
}
BENCHMARK(BM_DurarezeLoadMapData)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
