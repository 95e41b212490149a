#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Material;
class Mesh;
class MeshFilter;
class PlayerControl;

// Small decorative meshes on the ground under a guide mesh: when it starts it scatters
// points over the guide's vertices with a fixed seed, and each frame it draws its mesh
// instanced at the nearest points that the guide's colour marks, up to a count set by the
// graphics level.
class DrawMeshInstanced : public Component {
 public:
  // One scattered point.
  struct Vertex {
    // Where the ray met the terrain, and the ground's normal there.
    Vector3 pos;
    Vector3 norm;
    // The colour of the guide vertex it was scattered from.
    Color col;
    // Three draws in -1..1.
    Vector3 rnd;
  };

  // What the graphics level sets: rays a guide vertex, most instances, and whether the
  // scatter runs at all.
  struct Level {
    int rays;
    int objects;
    bool on;
  };
  // For a stored "GraphicsSlider": 1, 2 and 3 scatter; any other value switches it off.
  static Level LevelFor(int graphicsSlider);
  // A point is drawn where its guide vertex is fully blue.
  static bool Drawable(const Vertex& vertex);
  // The instance at a point: turned to the ground (upright on a zero normal), spun by rnd.y
  // and stretched along the normal by up to ten times.
  static Matrix4x4 InstanceMatrix(const Vertex& vertex, float size);
  static constexpr int SEED = 20211121;
  // The range list keeps at most this many points.
  static constexpr size_t MAX_IN_RANGE = 10000;
  // Rays start this high over a guide vertex and reach this far down.
  static constexpr float RAY_HEIGHT = 15.f;
  static constexpr float RAY_LENGTH = 16.f;

  bool render = true;
  int objectNumber = 1000;
  // The scatter radius around each guide vertex and the base scale of an instance.
  float objectSize = 1.f;
  std::shared_ptr<Mesh> objectMesh;
  std::shared_ptr<Material> objectMat;
  // The guide: its vertices (with its transform) are the scatter centres, their colours
  // mark the drawable points.
  Ref<MeshFilter> geometryMesh;
  int geometryRayIteration = 2;
  std::vector<Vertex> geometryVertices;
  // Nearest first; absent until the first range pass.
  std::optional<std::vector<Vertex>> geometryVerticesInRange;
  std::vector<Matrix4x4> matrices;
  // Metres the view point moves before the range list, and before the instances, are rebuilt.
  int positionChunkthreshold = 30;
  int positionthreshold = 5;
  Ref<PlayerControl> _localPlayer;
  Vector3 _viewPosition;
  Vector3 _lastPosition;
  Vector3 _lastChunkPosition;

  // Every scattered point within four chunk thresholds of the view point, nearest first.
  void GetVertInRange();
  // The drawable points of the range list, nearest first, up to objectNumber.
  void UpdateObjects();

  void Start() override;
  void Update() override;

 private:
  void GetLocalPlayer();
  void Scatter();
};
