#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class Camera;
class ComputeBuffer;
class Material;
class Mesh;

// The grass of the match and editor scenes. Whenever the terrain's point cloud is rebuilt
// it scatters blades around every green sample by rays onto the terrain, keeps them with
// their sample, and each frame draws the blades of the samples near the active camera with
// one indirect instanced draw. The matrices behind that draw are rebuilt only after the
// camera has moved more than 15 m or on request (a crater flattened grass). The dedicated
// server, headless clients (which draw nothing) and the low graphics level get no grass.
class TerrainDetailsManager : public Component {
 public:
  static inline thread_local TerrainDetailsManager* Instance = nullptr;

  // One blade, kept in the list of the point-cloud sample it grew from.
  struct GrassPoint {
    // The sample's id.
    int id = 0;
    // The blade's base, in world space.
    Vector3 pos;
    Vector3 normal;
    // x and y: width scales; z: height scale.
    Vector3 scale;
    Color color;
    // Flattened by a crater or a terrain mark: never drawn again until the next generation.
    bool exploded = false;
  };

  // Samples nearer than grassViewDistance show their grass; below this none is drawn.
  static constexpr float MIN_VIEW_DISTANCE = 10.f;
  // The camera moves this far (squared) before the matrices are rebuilt.
  static constexpr float REBUILD_SQR_DISTANCE = 225.f;
  // Rays start this high over a sample, this far around it, and reach this far down.
  static constexpr float RAY_HEIGHT = 50.f;
  static constexpr float RAY_SPREAD = 10.f;
  static constexpr float RAY_LENGTH = 100.f;
  // Scene value: false skips grass generation.
  bool generateDetails = true;
  // However large the point cloud, no more blades than this are made (at the default about
  // 12 MB of blades and matrices).
  int maxGrassBlades = 100000;
  Ref<Camera> lastActiveCam;
  // Where the camera was at the last rebuild.
  Vector3 lastActiveCamPos;
  float grassViewDistance = 100.f;
  // Scene values: sub-mesh 0 of the blade mesh is drawn with the material, whose shader
  // places instance i by entry i of its buffer "meshMatrix".
  std::shared_ptr<Mesh> grassMesh;
  std::shared_ptr<Material> grassMaterial;
  // One matrix a visible blade.
  std::shared_ptr<ComputeBuffer> grassPositionBuffer;
  // The indirect draw's five words.
  std::shared_ptr<ComputeBuffer> grassArgsBuffer;
  // Index count, instance count, index start, base vertex, start instance (always 0).
  std::array<uint32_t, 5> grassArgs{};
  // The visible blades of the last rebuild.
  std::vector<GrassPoint> grassPoints;
  std::vector<Matrix4x4> grassMatrix;
  RoutineHandle detailGenerateCoroutine;

  // Restarts the grass scatter on the point cloud; with generateDetails false only asks
  // for a rebuild.
  void GenerateDetails();
  // The next frame rebuilds the matrices when the camera is over 15 m from the world origin.
  void RefreshGrassView();
  // The matrices of the blades of the samples within grassViewDistance; nothing changes
  // when no blade is visible.
  void UpdateBuffers();
  // Blades made by the last generation.
  int grassCount() const { return grassCount_; }

  // Rays cast around each green sample at a graphics level (none at low).
  static int RaysPerSample(GraphicsAmount level);
  // Translation pos, the look rotation toward the normal (none for a zero normal) turned
  // about z by 360 degrees times its w, and scale.
  static Matrix4x4 BladeMatrix(const GrassPoint& blade);

  TerrainDetailsManager();
  ~TerrainDetailsManager() override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine GenerateTheDetails();
  Routine GenerateGrass();
  void GrassRender();
  void ReleaseBuffers();

  // The first generation has begun: until then nothing is drawn.
  bool generated_ = false;
  int grassCount_ = 0;
};
