// Ray casts against the terrain's 251 x 251 vertex mesh, and the time to bake that mesh for
// collision (what the bake job does off the main thread after each crater).
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

namespace {
constexpr int kCells = 250;
// The map's default terrain: 3 m between vertices, heights up to 20 m.
constexpr float kSpacing = 3.f;
constexpr float kHeightScale = 20.f;

PhysicsMesh TerrainMesh() {
  PhysicsMesh mesh;
  mesh.vertices.reserve((kCells + 1) * (kCells + 1));
  for (int row = 0; row <= kCells; ++row)
    for (int column = 0; column <= kCells; ++column) {
      const float height = 0.5f + 0.25f * std::sin(column * 0.07f) * std::cos(row * 0.05f);
      mesh.vertices.push_back({float(kCells / 2 - column), height, float(kCells / 2 - row)});
      mesh.uv.push_back({float(column) / kCells, float(row) / kCells});
    }
  for (int row = 0; row < kCells; ++row)
    for (int column = 0; column < kCells; ++column) {
      const int v = row * (kCells + 1) + column;
      mesh.triangles.insert(mesh.triangles.end(), {v, v + kCells + 1, v + 1, v + 1, v + kCells + 1, v + kCells + 2});
    }
  return mesh;
}

void BM_TerrainBake(benchmark::State& state) {
  const PhysicsMesh mesh = TerrainMesh();
  for (auto _ : state) benchmark::DoNotOptimize(PhysicsBakedMesh::Bake(mesh));
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size() / 3);
}
BENCHMARK(BM_TerrainBake)->Unit(benchmark::kMillisecond);

// Rays straight down, as spawn spots and ground tests cast them, and slanted ones, as
// bullets' line-of-sight tests do.
void BM_TerrainRaycast(benchmark::State& state) {
  const bool slanted = state.range(0) != 0;
  Engine engine;
  Object* terrain = Object::Create("DynamicTerrain");
  terrain->transform().SetLocalScale({kSpacing, kHeightScale, kSpacing});
  terrain->AddComponent<MeshCollider>()->SetMesh(TerrainMesh());
  RandomSource random(7);
  const float half = kCells / 2 * kSpacing * 0.95f;
  int hits = 0;
  for (auto _ : state) {
    const Vector3 origin{random.Range(-half, half), 40.f, random.Range(-half, half)};
    const Vector3 direction =
        slanted ? Vector3{random.Range(-1.f, 1.f), -0.3f, random.Range(-1.f, 1.f)} : Vector3::down;
    RaycastHit hit;
    hits += Physics::Raycast(origin, direction, hit, 500.f) ? 1 : 0;
  }
  state.counters["rays_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["hit_ratio"] = static_cast<double>(hits) / std::max<int64_t>(1, state.iterations());
}
BENCHMARK(BM_TerrainRaycast)->Arg(0)->Arg(1)->ArgName("slanted");
}  // namespace

BENCHMARK_MAIN();
