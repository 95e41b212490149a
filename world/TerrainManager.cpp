/*
 * Builds the ground's mesh and collision shape from a height map and a colour map, and samples it
 * into the point cloud that carries the grass. InitializeTerrain makes the textures and an empty
 * mesh, the map pictures are written into the textures, and CreateShape fills the grid from them
 * and starts PushMesh. That routine uploads the grid, requests a collision bake and, after some
 * waits, makes the cloud and then the grass. Bakes run beside the game, with isBakingMeshCollision
 * true until the last one is done, and the grass routine waits on that flag.
 */
#include "world/TerrainManager.h"

#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBakeJob.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "world/KorvEditorCommands.h"
#include "world/MapManager.h"
#include "world/MapPictureDecoder.h"

namespace {
constexpr float POINT_CLOUD_FIRST_WAIT = 0.5f;
constexpr float GRASS_WAIT = 0.5f;
constexpr float DISTANCE_REFRESH = 0.5f;
constexpr float EDITOR_DISTANCE_REFRESH = 0.25f;
constexpr const char* TERRAIN_TAG = "Terrain";

// A case-sensitive search anywhere in the name: "PineTree_12" holds "Tree", "treehouse" does not.
bool NameHoldsAny(std::string_view name, std::span<const std::string_view> parts) {
  for (std::string_view part : parts)
    if (name.find(part) != std::string_view::npos) return true;
  return false;
}

MapPicture PictureOf(const std::shared_ptr<Texture2D>& texture) {
  // A texture not yet made gives an empty picture rather than a null access.
  if (!texture) return MapPicture();
  MapPicture picture(texture->width(), texture->height());
  picture.pixels = texture->GetPixels32();
  return picture;
}

// The picture at the grid's size, or none when the bytes hold none.
std::optional<MapPicture> GridPicture(std::span<const uint8_t> jpeg, int width, int height, std::string_view what) {
  const std::optional<MapPicture> decoded = MapPictureDecoder::Decode(jpeg);
  if (!decoded) return std::nullopt;
  if (decoded->width != width || decoded->height != height)
    Log::Warning("[TerrainManager] the " + std::string(what) + " is " + std::to_string(decoded->width) + " x " +
                 std::to_string(decoded->height) + "; resampled to " + std::to_string(width) + " x " +
                 std::to_string(height));
  return MapPictureDecoder::Resample(*decoded, width, height);
}

void WritePicture(Texture2D& texture, const MapPicture& picture) {
  // The texture is resized in place, not replaced, so the shader globals and other holders go on
  // using the same object. Its size must equal the picture's before the pixels are copied.
  if (texture.width() != picture.width || texture.height() != picture.height)
    texture.Reinitialize(picture.width, picture.height);
  texture.SetPixels32(picture.pixels);
  texture.Apply();
}
}  // namespace

// Defined here because bakeJob_ is a unique_ptr to a type the header only forward-declares, and
// destroying it needs the full type.
TerrainManager::TerrainManager() = default;
TerrainManager::~TerrainManager() = default;

bool TerrainManager::IsSinkingObject(std::string_view name) { return NameHoldsAny(name, SinkingObjects); }

bool TerrainManager::IsFallingObject(std::string_view name) { return NameHoldsAny(name, FallingObjects); }

void TerrainManager::Awake() { Instance = this; }

void TerrainManager::Start() {
  // Covers a terrain object given by the scene: its collider is found, and made solid below, even
  // before InitializeTerrain has run.
  if (!terrainMeshCol) TerrainCollider();
}

void TerrainManager::OnDestroy() {
  // The snapshot callback given to the job captures this, so the job goes before the component
  // does. WaitForBake takes an empty bakeJob_ as the end of its wait.
  bakeJob_.reset();
  if (Instance == this) Instance = nullptr;
}

Transform& TerrainManager::TerrainTransform() const {
  if (MeshFilter* filter = terrainMeshFilter.get()) return filter->transform();
  return transform();
}

TerrainManager::GroundHeights TerrainManager::MeasureGround() const {
  GroundHeights ground;
  if (grid.vertices.empty()) return ground;
  const Transform& terrain = TerrainTransform();
  // Summed as a double: adding many thousands of heights in a float would lose the small digits.
  double sum = 0.0;
  for (size_t i = 0; i < grid.vertices.size(); ++i) {
    const Vector3 point = terrain.TransformPoint(grid.vertices[i]);
    // The first vertex seeds both extremes. Starting from the struct's zeros, ground between 3 m
    // and 9 m would report a lowest point of 0. The strict comparisons keep the first of several
    // equal vertices.
    if (i == 0 || point.y < ground.lowest) ground.lowest = point.y;
    if (i == 0 || point.y > ground.highest) {
      ground.highest = point.y;
      ground.highestAt = point;
    }
    sum += point.y;
  }
  ground.mean = static_cast<float>(sum / static_cast<double>(grid.vertices.size()));
  return ground;
}

std::string TerrainManager::GroundText(const GroundHeights& ground) {
  return "lowest " + NumberText::Fixed(ground.lowest, 2) + " m, highest " + NumberText::Fixed(ground.highest, 2) +
         " m at " + GameUtility::GetVectorString(ground.highestAt, 2) + ", mean " + NumberText::Fixed(ground.mean, 2) +
         " m";
}

void TerrainManager::EnsureTerrainObject() {
  // A terrain object given by the scene is left as it is. Otherwise components already on this
  // object are reused and only the absent ones added.
  if (terrainMeshFilter) return;
  Object& object = gameObject();
  MeshFilter* filter = object.GetComponent<MeshFilter>();
  if (!filter) filter = object.AddComponent<MeshFilter>();
  if (!object.GetComponent<MeshRenderer>()) object.AddComponent<MeshRenderer>();
  if (!object.GetComponent<MeshCollider>()) object.AddComponent<MeshCollider>();
  // The grass rays test this layer only; on another layer no blade would find the ground.
  object.layer = Physics::TerrainLayer;
  object.tag = TERRAIN_TAG;
  terrainMeshFilter = filter;
}

MeshCollider* TerrainManager::TerrainCollider() {
  // The collider is looked up through the mesh filter and cached, so this returns null until there
  // is a terrain object with a collider.
  if (!terrainMeshCol)
    if (MeshFilter* filter = terrainMeshFilter.get()) terrainMeshCol = filter->GetComponent<MeshCollider>();
  // Nothing pushed into the ground (a soldier under a landing tank) stays under it.
  if (MeshCollider* collider = terrainMeshCol.get()) collider->solidBelow = true;
  return terrainMeshCol.get();
}

void TerrainManager::InitializeTerrain() {
  // Comes first because the mesh and the collider below are reached through the filter it sets.
  EnsureTerrainObject();
  const int width = grid.xSize, height = grid.zSize;
  terrainHeightMap = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
  terrainColorMap = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, true);
  NewMapPictures();

  // Until a shadow map is baked the ground is lit everywhere.
  auto lit = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24, false);
  lit->SetPixel(0, 0, Color::white);
  lit->Apply();
  Shader::SetGlobalTexture("_TerrainMaskGlobal", terrainColorMap);
  Shader::SetGlobalTexture("_ShadowMapGlobal", lit);

  terrainMesh = std::make_shared<Mesh>(MESH_NAME);
  // 16-bit indices reach 65,536 vertices at most, and a grid of 256 x 256 cells already has 257 *
  // 257 = 66,049.
  terrainMesh->SetIndexFormat(IndexFormat::UInt32);
  terrainMesh->MarkDynamic();
  if (MeshFilter* filter = terrainMeshFilter.get()) filter->SetSharedMesh(terrainMesh);
  TerrainCollider();
}

void TerrainManager::NewMapPictures() {
  // Only the textures change here; the grid and the mesh keep their shape until CreateShape reads
  // the new pictures.
  if (!terrainHeightMap || !terrainColorMap) return;
  WritePicture(*terrainHeightMap, MapPicture::NewHeightMap(grid.xSize, grid.zSize));
  WritePicture(*terrainColorMap, MapPicture::NewColorMap(grid.xSize, grid.zSize));
}

void TerrainManager::LoadMapPictures(std::span<const uint8_t> heightMapJpeg, std::span<const uint8_t> colorMapJpeg) {
  if (!terrainHeightMap || !terrainColorMap) InitializeTerrain();
  for (const auto& [texture, jpeg, what] : {std::tuple{terrainHeightMap.get(), heightMapJpeg, "height map"},
                                            std::tuple{terrainColorMap.get(), colorMapJpeg, "colour map"}})
    if (!LoadMapPicture(*texture, jpeg, what)) {
      Log::Warning("[TerrainManager] the " + std::string(what) + " could not be read; it is taken as black");
      // A failed load leaves the texture untouched, so without this the ground of the map before
      // would remain in it.
      WritePicture(*texture, MapPicture(grid.xSize, grid.zSize));
    }
}

bool TerrainManager::LoadMapPicture(Texture2D& map, std::span<const uint8_t> jpeg, std::string_view what) const {
  const std::optional<MapPicture> picture = GridPicture(jpeg, grid.xSize, grid.zSize, what);
  if (!picture) return false;
  WritePicture(map, *picture);
  return true;
}

void TerrainManager::CreateShape() {
  // Reads the textures as they stand now, so the map pictures must be written before this call.
  grid.CreateShape(PictureOf(terrainHeightMap), PictureOf(terrainColorMap));
  UpdateMesh(true);
}

void TerrainManager::RefreshHeights() {
  // Does nothing to the grid until CreateShape has sized it. The point cloud and the stored
  // normals keep their older values too; the next full push renews the normals.
  grid.SetHeights(PictureOf(terrainHeightMap));
  if (Mesh* mesh = terrainMesh.get()) {
    mesh->SetVertices(grid.vertices);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
  }
}

void TerrainManager::PushColors() {
  // A megabyte of colours that only drawing reads.
  if (terrainMesh && RenderSystem::Current().backend().drawsFrames()) terrainMesh->SetColors(grid.colors);
}

void TerrainManager::UpdateMesh(bool bake) {
  // The newest push replaces one still in its waits. Where no GameManager exists, a quick run of
  // edits therefore makes the cloud and the grass once, after the last edit.
  StopRoutine(updateMeshCoroutine);
  updateMeshCoroutine = StartRoutine(PushMesh(bake));
}

Routine TerrainManager::PushMesh(bool bake) {
  if (Mesh* mesh = terrainMesh.get()) {
    // Vertices go in before the triangles that index them, and the normals are worked out only
    // when both are there.
    mesh->SetVertices(grid.vertices);
    mesh->SetTriangles(grid.triangles);
    mesh->SetUV(grid.uv);
    PushColors();
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
  }
  co_await NextFrame();
  if (bake) {
    BakeCollision();
    co_await NextFrame();
  }
  // GeneratePointCloud copies its samples' normals from this array, so it must be filled before
  // the cloud is made.
  if (terrainMesh) normals = terrainMesh->normals();
  if (KorvEditor* editor = KorvEditor::Instance) editor->OnTerrainUpdated();
  // Remaking the cloud would throw away the blades and their exploded marks, so a match gets past
  // this point once. Without a GameManager each push goes on to the cloud.
  if (GameManager::Instance) {
    if (generatePointCloudOnce) co_return;
    generatePointCloudOnce = true;
  }
  co_await Wait(POINT_CLOUD_FIRST_WAIT);
  GeneratePointCloud();
  co_await Wait(GRASS_WAIT);
  // Blades are stored in the cloud's samples, so the grass can only follow the cloud.
  if (TerrainDetailsManager* grass = TerrainDetailsManager::Instance) grass->GenerateDetails();
}

void TerrainManager::GeneratePointCloud() {
  // Also drops the grass, which is held inside the samples.
  terrainLowPointClouds.clear();
  const Transform& terrain = TerrainTransform();
  const int columns = grid.xSize + 1;
  // The step counts cells, not metres: at an x scale of 2 it is 8 - 2 = 6 cells, which is 12 units
  // in the world.
  for (int id : grid.PointCloudIndices(terrain.localScale().x)) {
    // The indices follow from the grid's size alone, so they can point past the vertices while the
    // grid has not been built.
    if (id < 0 || static_cast<size_t>(id) >= grid.vertices.size()) continue;
    TerrainPointCloud sample;
    sample.id = id;
    sample.pos = terrain.TransformPoint(grid.vertices[id]);
    if (static_cast<size_t>(id) < normals.size()) sample.normal = normals[id];
    // Splits the index back into column and row: with xSize 200, index 403 is column 403 % 201 = 1
    // and row 403 / 201 = 2.
    if (terrainColorMap) sample.color = terrainColorMap->GetPixel(id % columns, id / columns);
    terrainLowPointClouds.push_back(sample);
  }
  Log::Info("[TerrainManager] generated " + std::to_string(terrainLowPointClouds.size()) +
            " low density cloud points.");
}

void TerrainManager::UpdateGrassPointExplosion(Vector3 point, float radius) {
  TerrainDetailsManager* grass = TerrainDetailsManager::Instance;
  if (!grass || grass->grassViewDistance < TerrainDetailsManager::MIN_VIEW_DISTANCE) return;
  // Samples are tested against the radius squared, a wide net: their blades lie up to
  // 10 m around them.
  const float sampleReach = radius * radius;
  for (TerrainPointCloud& sample : terrainLowPointClouds) {
    if (!(Vector3::Distance(sample.pos, point) < sampleReach)) continue;
    // Blades are only flagged, not removed; the next rebuild of the matrices, requested below,
    // leaves them out.
    for (TerrainDetailsManager::GrassPoint& blade : sample.grassPoint)
      if (Vector3::Distance(blade.pos, point) < radius) blade.exploded = true;
  }
  grass->RefreshGrassView();
}

void TerrainManager::BakeCollision() {
  if (!terrainMesh || !TerrainCollider()) return;
  if (isBakingMeshCollision) {
    // An unchanged revision means the newest snapshot already holds this shape, so nothing is
    // baked twice. The WaitForBake already running covers the added request, and no second one is
    // started.
    if (terrainMesh->revision() != requestedRevision_) RequestBake();
    return;
  }
  isBakingMeshCollision = true;
  RequestBake();
  StartRoutine(WaitForBake());
}

void TerrainManager::RequestBake() {
  MeshCollider* collider = TerrainCollider();
  // A job belongs to one collider, so a changed collider gets a new job. BakeCollision has checked
  // that the collider and the mesh exist.
  if (!bakeJob_ || bakeTarget_.get() != collider) {
    bakeJob_ = std::make_unique<PhysicsBakeJob>(collider);
    bakeTarget_ = collider;
  }
  // The worker bakes a copy, so craters may go on changing the mesh meanwhile; it is taken
  // when the bake starts, after one still running.
  bakeJob_->Request([this] {
    // Stored together with the copy, so any later change to the mesh shows as a different revision
    // in BakeCollision.
    requestedRevision_ = terrainMesh->revision();
    return PhysicsMesh{terrainMesh->vertices(), terrainMesh->triangles(), terrainMesh->uv()};
  });
}

Routine TerrainManager::WaitForBake() {
  // The physics world assigns a finished bake on this thread at the start of a frame.
  do {
    co_await WaitUntil([this] { return !bakeJob_ || !bakeJob_->isBaking(); });
    co_await EndOfFrame();
  } while (bakeJob_ && bakeJob_->isBaking());
  isBakingMeshCollision = false;
}

void TerrainManager::Update() {
  // Unscaled time keeps the distances fresh while game time is slowed or paused.
  pointCloudRefreshCooldown -= Time::unscaledDeltaTime;
  if (pointCloudRefreshCooldown >= 0.f) return;
  // Reset before the checks below, so a frame without a camera or a cloud also waits a full
  // interval before the next try.
  pointCloudRefreshCooldown = KorvEditor::Instance ? EDITOR_DISTANCE_REFRESH : DISTANCE_REFRESH;
  if (terrainLowPointClouds.empty() || !MapManager::Instance) return;
  const Camera* camera = MapManager::Instance->GetActiveCamera();
  if (!camera) return;
  const Vector3 eye = camera->transform().position();
  // The camera's height counts: 60 m up and 80 m away is a distance of 100, just outside a grass
  // view distance of 100.
  for (TerrainPointCloud& sample : terrainLowPointClouds) sample.dist = Vector3::Distance(eye, sample.pos);
}
