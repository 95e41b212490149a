/*
 * Reduces the scalable cubes of a loaded map to fewer materials and meshes. BatchMaterials lets
 * cubes that look alike share one material, and CombineCubeMeshes then merges the cubes of one
 * grid cell and material into larger chunk objects and destroys the originals. Batching should run
 * first, because the merge compares materials by pointer and would keep equal but separate ones
 * apart. Both take their cubes from MapManager's spawnedObjects, and the merge removes from that
 * list what it has replaced.
 */
#include "world/MapOptimizer.h"

#include <cmath>
#include <memory>
#include <span>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "match/LoadingUI.h"
#include "world/MapManager.h"
#include "world/ObjectCommand.h"

namespace {
constexpr const char* BATCHED_NAME = "CubeScalable_";

// A scalable cube's model: its first child, with the renderer, the mesh and the material.
Object* CubeModel(const Ref<Object>& entry) {
  const Object* cube = entry.get();
  // The null test covers cubes destroyed since the list was made, so callers can pass any entry.
  if (!cube || !ObjectCommand::IsScalableCube(cube->name) || cube->transform().childCount() == 0) return nullptr;
  return &cube->transform().GetChild(0)->gameObject();
}

// Cubes that end up in the same chunks: same cell and same material pointer. The Refs let a cube
// that disappears between frames be noticed.
struct Group {
  int cellX = 0, cellZ = 0;
  std::shared_ptr<Material> material;
  std::vector<Ref<Object>> cubes;
};

// The combine entries of a group's cubes that have a mesh, placed around the group's centre.
std::vector<CombineInstance> Entries(const Group& group, Vector3 centre) {
  std::vector<CombineInstance> entries;
  const Matrix4x4 toCentre = Matrix4x4::Translate(centre * -1.f);
  for (const Ref<Object>& entry : group.cubes) {
    const Object* model = CubeModel(entry);
    const MeshFilter* filter = model ? model->GetComponent<MeshFilter>() : nullptr;
    std::shared_ptr<Mesh> mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) continue;
    CombineInstance part;
    part.mesh = std::move(mesh);
    // The cube's matrix takes a vertex to world space, and the shift then makes it relative to the
    // centre. With the centre at x 100, a vertex at world x 105 is stored as 5, and the chunk
    // standing at 100 brings it back to 105.
    part.transform = toCentre * model->transform().localToWorldMatrix();
    entries.push_back(std::move(part));
  }
  return entries;
}

Object* MakeChunk(const std::string& name, Vector3 centre, std::span<const CombineInstance> entries,
                  const std::shared_ptr<Material>& material) {
  auto mesh = std::make_shared<Mesh>(name);
  // Indices of 16 bits reach only about 65 thousand vertices, so the wider format is set before
  // the meshes are combined.
  mesh->SetIndexFormat(IndexFormat::UInt32);
  mesh->CombineMeshes(entries, true, true);
  mesh->RecalculateBounds();
  Object* chunk = Object::Create(name);
  chunk->transform().SetPosition(centre);
  chunk->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  chunk->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  // The collider takes the same triangles as the visible mesh, as the chunk has to replace the
  // cubes' collision too.
  chunk->AddComponent<MeshCollider>()->SetMesh({mesh->vertices(), mesh->triangles(), mesh->uv()});
  return chunk;
}
}  // namespace

void MapOptimizer::Awake() { Instance = this; }

void MapOptimizer::OnDestroy() {
  // Clears the pointer only if it is still this object's, so a late destruction doesn't unregister
  // a newer optimizer.
  if (Instance == this) Instance = nullptr;
}

MapOptimizer::MaterialKey MapOptimizer::KeyOf(const Material& material) {
  // A material without _Scale counts as having 0, so it can match one whose _Scale is 0.
  return {material.color(), material.mainTexture(), material.HasFloat("_Scale") ? material.GetFloat("_Scale") : 0.f};
}

// Rounding down keeps the cells even across zero. With cells of 50, x -10 falls in cell -1 and x
// 10 in cell 0, where a bare cast would put both in cell 0.
int MapOptimizer::Cell(float coordinate) { return static_cast<int>(std::floor(coordinate / CELL_SIZE)); }

std::string MapOptimizer::ChunkName(int cellX, int cellZ, int chunkIndex) {
  return "CombinedCubes_" + std::to_string(cellX) + "_" + std::to_string(cellZ) + "_" + std::to_string(chunkIndex);
}

// Cuts the meshes, in their given order, into runs that fit the limit and returns the length of
// each run. Counts of 40, 40 and 40 with a limit of 100 give runs of 2 and 1. The lengths add up
// to the number of counts, which the caller relies on to slice its entries.
std::vector<size_t> MapOptimizer::ChunkRuns(std::span<const int> vertexCounts, int maxVertices) {
  std::vector<size_t> runs;
  long long inRun = 0;
  for (const int count : vertexCounts) {
    // The test on inRun lets a mesh that is over the limit by itself have a run of its own, with
    // no empty run before it.
    if (runs.empty() || (inRun > 0 && inRun + count > maxVertices)) {
      runs.push_back(0);
      inRun = 0;
    }
    ++runs.back();
    inRun += count;
  }
  return runs;
}

// The first material found for each key becomes the shared one and is renamed; later cubes with an
// equal key are switched to it. Cubes that already use that very material are left alone and not
// counted.
void MapOptimizer::BatchMaterials() {
  MapManager* map = MapManager::Instance;
  if (!map) return;
  std::vector<std::pair<MaterialKey, std::shared_ptr<Material>>> known;
  int switched = 0;
  for (const Ref<Object>& entry : map->spawnedObjects) {
    const Object* model = CubeModel(entry);
    Renderer* renderer = model ? model->GetComponent<Renderer>() : nullptr;
    const std::shared_ptr<Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    if (!material) continue;
    const MaterialKey key = KeyOf(*material);
    auto same = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == key; });
    if (same == known.end()) {
      material->name = BATCHED_NAME + std::to_string(known.size());
      known.emplace_back(key, material);
    } else if (same->second != material) {
      // The replaced material goes with its last user.
      renderer->SetSharedMaterial(same->second);
      ++switched;
    }
  }
  Log::Info("[MapOptimizer] Batched " + std::to_string(switched) + " duplicate materials down to " +
            std::to_string(known.size()) + " unique.");
}

Routine MapOptimizer::CombineCubeMeshes() {
  if (!MapManager::Instance) co_return;
  std::vector<Group> groups;
  const std::vector<Ref<Object>> cubes = MapManager::Instance->spawnedObjects;
  for (const Ref<Object>& entry : cubes) {
    const Object* model = CubeModel(entry);
    const Renderer* renderer = model ? model->GetComponent<Renderer>() : nullptr;
    if (!renderer) continue;
    // The cell follows the cube's own position, not its extent, so a large cube that crosses a
    // border still belongs to one cell.
    const Vector3 at = entry->transform().position();
    const int x = Cell(at.x), z = Cell(at.z);
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    // The material is compared as a pointer here, which is why equal materials need to be unified
    // beforehand.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return std::tie(g.cellX, g.cellZ, g.material) == std::tie(x, z, material);
    });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{x, z, material, {}});
    group->cubes.push_back(entry);
  }

  int chunkIndex = 0, totalMerged = 0;
  for (const Group& group : groups) {
    Vector3 centre;
    size_t present = 0;
    // Cubes may have gone during an earlier group's yield, so the average takes only those still
    // present. Cubes at x 10 and 20 give a centre of 15.
    for (const Ref<Object>& cube : group.cubes)
      if (cube) {
        centre += cube->transform().position();
        ++present;
      }
    if (present > 0) centre = centre / static_cast<float>(present);
    const std::vector<CombineInstance> entries = Entries(group, centre);
    // A group without any mesh is skipped whole, and its cubes stay in the map.
    if (entries.empty()) continue;
    std::vector<int> vertexCounts;
    for (const CombineInstance& entry : entries) vertexCounts.push_back(entry.mesh->vertexCount());
    const std::vector<size_t> runs = ChunkRuns(vertexCounts, MAX_CHUNK_VERTICES);
    if (runs.size() > 1)
      Log::Warning("[MapOptimizer] " + std::to_string(group.cubes.size()) + " cubes of one cell merged into " +
                   std::to_string(runs.size()) + " chunks of at most " + std::to_string(MAX_CHUNK_VERTICES) +
                   " vertices.");
    size_t first = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      // chunkIndex moves on only in the progress loop below, so i is added to keep names distinct.
      // At chunkIndex 7, two runs are numbered 7 and 8, and the next group begins at 9.
      MakeChunk(ChunkName(group.cellX, group.cellZ, chunkIndex + static_cast<int>(i)), centre,
                std::span(entries).subspan(first, runs[i]), group.material);
      first += runs[i];
    }
    std::unordered_set<const Object*> merged;
    for (const Ref<Object>& cube : group.cubes) {
      if (Object* object = cube.get()) {
        merged.insert(object);
        Object::Destroy(object);
      }
      ++totalMerged;
    }
    // The instance is read again because the map may have gone during a yield. Collecting the
    // cubes in a set lets one pass over the list remove them all.
    if (MapManager* map = MapManager::Instance)
      std::erase_if(map->spawnedObjects, [&](const Ref<Object>& placed) { return merged.contains(placed.get()); });
    for (size_t i = 0; i < runs.size(); ++i) {
      ++chunkIndex;
      if (LoadingUI* loading = LoadingUI::Instance)
        loading->Loading("Optimizing..", static_cast<float>(chunkIndex), static_cast<float>(groups.size()));
      // The yield comes after the group's chunks are built and its cubes dropped from the list, so
      // the routine never pauses with a group half replaced.
      if (chunkIndex % CHUNKS_PER_FRAME == 0) co_await NextFrame();
    }
  }
  Log::Info("[MapOptimizer] Merged " + std::to_string(totalMerged) + " objects into " + std::to_string(chunkIndex) +
            " chunks.");
}
