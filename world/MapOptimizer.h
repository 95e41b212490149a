#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/TextureRef.h"

class Material;

// Cuts the draw and collision cost of a match's scalable cubes, each of which its object
// command gave a material of its own: BatchMaterials makes cubes that look alike share one
// material, then CombineCubeMeshes merges the cubes of one material and one 200 m ground
// cell into one mesh object with one collider and removes the separate cubes. Only the
// match's map build runs it, on every peer; the editor keeps its cubes editable.
class MapOptimizer : public Component {
 public:
  static inline thread_local MapOptimizer* Instance = nullptr;

  static constexpr float CELL_SIZE = 200.f;
  // The combining pauses a frame after every so many chunks.
  static constexpr int CHUNKS_PER_FRAME = 10;
  // However many cubes a cell holds, no chunk mesh grows past this many vertices; a larger
  // group is merged into several chunks.
  static constexpr int MAX_CHUNK_VERTICES = 1 << 20;

  // What makes two cube materials look alike, compared exactly.
  struct MaterialKey {
    Color color;
    TextureRef texture;
    float scale = 0.f;
    bool operator==(const MaterialKey&) const = default;
  };
  // The main colour, the "_MainTex" picture and "_Scale" (0 when the material has none).
  static MaterialKey KeyOf(const Material& material);
  // The ground cell of a coordinate: floor(x / 200).
  static int Cell(float coordinate);
  static std::string ChunkName(int cellX, int cellZ, int chunkIndex);
  // How many meshes of a group, in order, each chunk merges so that none passes the vertex
  // limit (a mesh over it alone makes a chunk of its own).
  static std::vector<size_t> ChunkRuns(std::span<const int> vertexCounts, int maxVertices);

  // One pass over the map's cubes: the first material of each look is kept (renamed
  // "CubeScalable_" + its number) and given to every look-alike; the others are destroyed.
  void BatchMaterials();
  // A step routine; the map build waits for its end.
  Routine CombineCubeMeshes();

  void Awake() override;
  void OnDestroy() override;
};
