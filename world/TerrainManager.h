#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "world/MapPicture.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainGrid.h"

class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class PhysicsBakeJob;
class Texture2D;
class Transform;

// The deformable ground of a map, in the match and in the editor: the vertex grid built from
// the height and colour maps, the mesh "DynamicTerrain" made from it, its collision shape,
// and a sparse sample of the grid (the point cloud) for grass, the forest tool and craters.
// Every peer runs it; the dedicated server needs the collision shape.
class TerrainManager : public Component {
 public:
  static inline thread_local TerrainManager* Instance = nullptr;

  // Placed objects whose names hold one of these sink into a crater, and tilt for the second.
  static constexpr std::array<std::string_view, 7> SinkingObjects = {"Hedgehog", "StreetLight", "Tree", "Fence",
                                                                     "Corpse",   "Wreck",       "Well"};
  static constexpr std::array<std::string_view, 3> FallingObjects = {"StreetLight", "Tree", "Fence"};
  static bool IsSinkingObject(std::string_view name);
  static bool IsFallingObject(std::string_view name);

  // One sample of the point cloud: a grid vertex as it stood when the cloud was made.
  struct TerrainPointCloud {
    // Index into the grid's vertices.
    int id = 0;
    // From the active camera, refreshed every half second.
    float dist = 9999.f;
    // In world space.
    Vector3 pos;
    // The mesh normal in the terrain's local space.
    Vector3 normal;
    // The colour-map texel of the vertex.
    Color color;
    // The grass scattered around it; empty until the grass is generated.
    std::vector<TerrainDetailsManager::GrassPoint> grassPoint;
  };

  static constexpr const char* MESH_NAME = "DynamicTerrain";
  // How far below its first shape a vertex may be dug before craters stop there, in metres.
  static constexpr float MAX_CRATER_DEPTH = 2.f;

  // The height map (luminance is height) and the colour map (blue above 0.25 is hard ground),
  // each xSize x zSize.
  std::shared_ptr<Texture2D> terrainHeightMap;
  std::shared_ptr<Texture2D> terrainColorMap;
  // Scene values: the ground's material for each terrain condition, which the weather puts
  // on the terrain.
  std::shared_ptr<Material> terrainMaterial;
  std::shared_ptr<Material> terrainMaterialRain;
  std::shared_ptr<Material> terrainMaterialSnow;
  std::shared_ptr<Material> terrainMaterialHeavySnow;
  // The ground's baked shadows, six texels a grid cell each way; made by the first bake and
  // reused by later ones. White is lit.
  std::shared_ptr<Texture2D> terrainShadowMap;
  // The trees' colliders, only while a shadow bake runs.
  std::vector<Ref<MeshCollider>> shadowCollisions;
  std::shared_ptr<Mesh> terrainMesh;
  // The terrain's scene object: position (0, level, 0) and scale (size, height, size). When
  // the scene gives none, the component's own object becomes it.
  Ref<MeshFilter> terrainMeshFilter;
  Ref<MeshCollider> terrainMeshCol;
  // The mesh normals after the last mesh push, in local space.
  std::vector<Vector3> normals;
  // The vertices, their first shape, triangles, colours and texture coordinates, and the
  // grid's cells a side (xSize, zSize).
  TerrainGrid grid;
  // Set by the first mesh push of a match: later pushes (craters) leave cloud and grass alone.
  bool generatePointCloudOnce = false;
  std::vector<TerrainPointCloud> terrainLowPointClouds;
  float pointCloudRefreshCooldown = 0.f;
  RoutineHandle updateMeshCoroutine;
  // The mark routine running, if any: a newer mark stops it.
  RoutineHandle paintTerrainCoroutine;
  bool isBakingMeshCollision = false;

  // New blank maps (a dome on black ground) and an empty mesh.
  void InitializeTerrain();
  // A new map's pictures (a dome on black ground) into the two maps.
  void NewMapPictures();
  // The map folder's pictures into the two maps, at the grid's size whatever size the files
  // have. A picture that is missing or cannot be decoded is logged and its map is black: a
  // flat terrain, no hard ground.
  void LoadMapPictures(std::span<const uint8_t> heightMapJpeg, std::span<const uint8_t> colorMapJpeg);
  // One picture into one of the maps, at the grid's size; false, the map left as it was,
  // when the bytes hold no picture.
  bool LoadMapPicture(Texture2D& map, std::span<const uint8_t> jpeg, std::string_view what) const;
  // Rebuilds the whole grid from the two maps (clearing every mark) and pushes it with a bake.
  void CreateShape();
  // Every vertex's height again from the height map, into the mesh with its normals; no push
  // and no bake, so the collision shape keeps the ground it had. For the editor's brush.
  void RefreshHeights();
  // Stops a running mesh push and starts a new one.
  void UpdateMesh(bool bake);
  void GeneratePointCloud();
  const std::vector<TerrainPointCloud>& GetTerrainPointCloud() const { return terrainLowPointClouds; }
  // Starts a collision bake. A request while one runs is baked right after it when the mesh
  // has changed since, so the collider never stays behind a crater.
  void BakeCollision();
  // A crater: vertices within the radius sink up to `velocity` metres at the centre along
  // the normal, and the ground is marked; with updateTerrain the mesh is pushed and baked.
  void DeformTerrain(Vector3 point, Vector3 normal, float velocity, float radius, bool updateTerrain,
                     bool updateObjects);
  // Marks the ground within the radius without moving it (where a corpse lies), a few
  // thousand vertices a frame; a newer mark stops the one running.
  void PaintTheTerrain(Vector3 point, float radius);
  // Flattens the grass within `radius` metres of the point (a blast or a terrain mark) and
  // asks the grass for a rebuild. Nothing while the grass is switched off.
  void UpdateGrassPointExplosion(Vector3 point, float radius);

  Transform& TerrainTransform() const;

  // The ground as built, in world space: its lowest and highest vertex, where the first
  // highest one stands, and the mean height. Two peers on the same map print the same.
  struct GroundHeights {
    float lowest = 0.f;
    float highest = 0.f;
    Vector3 highestAt;
    float mean = 0.f;
  };
  GroundHeights MeasureGround() const;
  // "lowest -2.00 m, highest 14.37 m at 12.00, 12.37, -36.00, mean 1.23 m".
  static std::string GroundText(const GroundHeights& ground);

  TerrainManager();
  ~TerrainManager() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnsureTerrainObject();
  MeshCollider* TerrainCollider();
  void RequestBake();
  // The grid's marks into the mesh, where a peer draws it: game logic reads the grid's.
  void PushColors();
  Routine PushMesh(bool bake);
  Routine WaitForBake();
  Routine Crater(Vector3 point, Vector3 normal, float velocity, float radius, bool updateTerrain, bool updateObjects);
  Routine PaintMarks(Vector3 point, float radius);

  std::unique_ptr<PhysicsBakeJob> bakeJob_;
  Ref<MeshCollider> bakeTarget_;
  // The mesh revision of the newest snapshot handed to the bake job.
  uint64_t requestedRevision_ = 0;
};
