/*
 * Scatters grass blades over the terrain's point cloud with physics rays and draws the ones near
 * the camera in one indirect instanced draw. GenerateDetails starts a routine that waits for the
 * ground's collision bake, fills the grassPoint list of the samples and then resets the remembered
 * camera position. GrassRender compares the camera with that position and, once they are far
 * enough apart, has UpdateBuffers turn the near blades into matrices. The blades live in
 * TerrainManager's samples, so a new point cloud drops them, and the distances that decide which
 * samples are near are written by TerrainManager::Update.
 */
#include "world/TerrainDetailsManager.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "match/GameUtility.h"
#include "world/MapManager.h"
#include "world/MapPicture.h"
#include "world/TerrainManager.h"

namespace {
constexpr int MATRIX_BYTES = static_cast<int>(sizeof(Matrix4x4));
// Must cover the whole of grassArgs, which UpdateBuffers uploads in one piece: 5 words of 4 bytes,
// 20 bytes.
constexpr int ARGS_BYTES = 5 * static_cast<int>(sizeof(uint32_t));
// The instances may stand anywhere on the map: the draw is never culled by its bounds.
const Bounds EVERYWHERE(Vector3::zero, Vector3::one * 10000.f);
}  // namespace

TerrainDetailsManager::TerrainDetailsManager() = default;
TerrainDetailsManager::~TerrainDetailsManager() = default;

void TerrainDetailsManager::Awake() { Instance = this; }

void TerrainDetailsManager::OnEnable() {
  // OnDisable releases this buffer, so enabling makes it again. The matrix buffer is left to
  // UpdateBuffers, since its size depends on the visible blades.
  if (!grassArgsBuffer) grassArgsBuffer = std::make_shared<ComputeBuffer>(1, ARGS_BYTES, ComputeBufferType::IndirectArguments);
}

void TerrainDetailsManager::OnDisable() { ReleaseBuffers(); }

void TerrainDetailsManager::OnDestroy() {
  ReleaseBuffers();
  // Another instance may have taken the slot in its own Awake; only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void TerrainDetailsManager::ReleaseBuffers() {
  // The pointers are shared, so a reset alone need not free a buffer; Release is called first.
  // When OnDestroy follows OnDisable, both pointers are already empty and nothing happens.
  for (std::shared_ptr<ComputeBuffer>* buffer : {&grassPositionBuffer, &grassArgsBuffer}) {
    if (*buffer) (*buffer)->Release();
    buffer->reset();
  }
}

int TerrainDetailsManager::RaysPerSample(GraphicsAmount level) {
  // A level with enum value 2 casts 16 * 2 + 16 = 48 rays a sample.
  return level == GraphicsAmount::low ? 0 : 16 * static_cast<int>(level) + 16;
}

Matrix4x4 TerrainDetailsManager::BladeMatrix(const GrassPoint& blade) {
  Quaternion rotation = Quaternion::identity;
  // A normal shorter than 0.00001 gives no direction to look along, so such a blade keeps the
  // identity rotation.
  if (blade.normal.sqrMagnitude() >= 1e-10f) rotation = Quaternion::LookRotation(blade.normal, Vector3::up);
  // The turn comes from the look rotation's own w, not from a random number, so a blade faces the
  // same way after every rebuild. A w of 0.5 turns it 180 degrees; the identity's w of 1 is a full
  // turn and changes nothing.
  rotation = rotation * Quaternion::AngleAxis(360.f * rotation.w, Vector3::forward);
  return Matrix4x4::TRS(blade.pos, rotation, blade.scale);
}

void TerrainDetailsManager::GenerateDetails() {
  if (!generateDetails) {
    RefreshGrassView();
    return;
  }
  // A generation still waiting is stopped first, so two never scatter one after the other onto the
  // same samples.
  StopRoutine(detailGenerateCoroutine);
  detailGenerateCoroutine = StartRoutine(GenerateTheDetails());
}

// Needs no flag: the distance test in GrassRender does the work. A camera at (20, 0, 0) is then
// 400 away squared, above 225, and the rebuild runs.
void TerrainDetailsManager::RefreshGrassView() { lastActiveCamPos = Vector3::zero; }

Routine TerrainDetailsManager::GenerateTheDetails() {
  co_await NextFrame();
  // Blades grow where rays land on the ground's collider, which keeps its old shape (none on
  // a map's first build) until its bake is done: a slow bake left a whole map bare.
  Ref<TerrainManager> terrain = TerrainManager::Instance;
  const auto baking = [terrain] { return terrain && terrain->isBakingMeshCollision; };
  if (baking()) co_await WaitWhile(baking);
  Routine grass = GenerateGrass();
  co_await grass;
  RefreshGrassView();
}

Routine TerrainDetailsManager::GenerateGrass() {
  TerrainManager* terrain = TerrainManager::Instance;
  // Clearing comes before the early returns, so a run that makes no grass still removes the blades
  // of the run before it.
  if (terrain)
    for (TerrainManager::TerrainPointCloud& sample : terrain->terrainLowPointClouds) sample.grassPoint.clear();
  grassCount_ = 0;
  grassPoints.clear();
  generated_ = true;
  if (Application::isDedicatedServer()) {
    Log::Info("[TerrainDetailsManager] stopped generating grass on linux server.");
    co_return;
  }
  // A headless client draws no frame: its blades would never be seen.
  if (!RenderSystem::Current().backend().drawsFrames()) co_return;
  const GraphicsAmount level = GameUtility::GetGraphicsAmount();
  if (level == GraphicsAmount::low) {
    // Zero is below MIN_VIEW_DISTANCE, which stops GrassRender and also TerrainManager's
    // flattening of grass.
    grassViewDistance = 0.f;
    Log::Info("[TerrainDetailsManager] stopped generating grass on low graphics.");
    co_return;
  }
  const int rays = RaysPerSample(level);
  // The cap is tested only after a blade is added, so a limit of 0 must count as reached from the
  // start or one blade would slip in.
  bool capped = maxGrassBlades <= 0;
  if (terrain)
    for (TerrainManager::TerrainPointCloud& sample : terrain->terrainLowPointClouds) {
      if (!MapPicture::GrowsGrass(sample.color)) continue;
      for (int i = 0; i < rays && !capped; ++i) {
        const float rx = Random::Range(-1.f, 1.f), rz = Random::Range(-1.f, 1.f);
        // For a sample at height 3 the ray starts at 53 and ends at -47, so ground up to 50 m
        // above or below the sample is found.
        const Vector3 origin = sample.pos + Vector3(rx * RAY_SPREAD, RAY_HEIGHT, rz * RAY_SPREAD);
        RaycastHit hit;
        // The layer mask keeps blades off objects standing on the ground. A miss, such as a ray
        // beyond the map's edge, is not retried, so a sample may get fewer blades than rays.
        if (!Physics::Raycast(origin, Vector3::down, hit, RAY_LENGTH, 1u << Physics::TerrainLayer)) continue;
        GrassPoint blade;
        blade.id = sample.id;
        blade.pos = hit.point - Vector3(0.f, 0.25f * sample.color.g, 0.f);
        blade.normal = hit.normal;
        const float width = Random::Range(0.2f, 0.4f), depth = Random::Range(0.2f, 0.4f);
        // Greener ground grows taller grass: a green of 0.8 gives heights from 0.2 to 0.8, and
        // sets the base 0.2 m below the hit.
        blade.scale = Vector3(width, depth, Random::Range(0.2f, sample.color.g));
        blade.color = sample.color;
        sample.grassPoint.push_back(blade);
        capped = ++grassCount_ >= maxGrassBlades;
      }
      if (capped) {
        Log::Warning("[TerrainDetailsManager] stopped at " + std::to_string(maxGrassBlades) +
                     " grass blades; the rest of the map has none.");
        break;
      }
    }
  co_await NextFrame();
  Log::Info("[TerrainDetailManager] " + std::to_string(grassCount_) + " grass generated.");
}

void TerrainDetailsManager::UpdateBuffers() {
  grassPoints.clear();
  if (const TerrainManager* terrain = TerrainManager::Instance)
    for (const TerrainManager::TerrainPointCloud& sample : terrain->terrainLowPointClouds) {
      // A new sample starts at distance 9999, so its grass stays out until TerrainManager::Update
      // has measured it. The negated test also skips a NaN distance.
      if (!(sample.dist < grassViewDistance)) continue;
      for (const GrassPoint& blade : sample.grassPoint)
        if (!blade.exploded) grassPoints.push_back(blade);
    }
  if (grassPoints.empty()) return;

  const int count = static_cast<int>(grassPoints.size());
  if (grassPositionBuffer) grassPositionBuffer->Release();
  grassPositionBuffer = std::make_shared<ComputeBuffer>(count, MATRIX_BYTES);
  grassMatrix.assign(grassPoints.size(), Matrix4x4::identity);
  for (size_t i = 0; i < grassPoints.size(); ++i) grassMatrix[i] = BladeMatrix(grassPoints[i]);
  grassPositionBuffer->SetData(grassMatrix);
  // Each rebuild makes a new buffer, so the material must be bound again or it would still refer
  // to the released one.
  if (grassMaterial) grassMaterial->SetBuffer("meshMatrix", grassPositionBuffer);

  // Without a mesh the instance count stays 0, and the indirect draw has nothing to draw.
  grassArgs = {};
  if (grassMesh) {
    grassArgs[0] = static_cast<uint32_t>(grassMesh->GetIndexCount(0));
    grassArgs[1] = static_cast<uint32_t>(count);
    grassArgs[2] = static_cast<uint32_t>(grassMesh->GetIndexStart(0));
    grassArgs[3] = static_cast<uint32_t>(grassMesh->GetBaseVertex(0));
  }
  if (grassArgsBuffer) grassArgsBuffer->SetData(std::span<const uint32_t>(grassArgs));
}

void TerrainDetailsManager::Update() {
  Camera* camera = MapManager::Instance ? MapManager::Instance->GetActiveCamera() : nullptr;
  if (camera != lastActiveCam.get()) lastActiveCam = camera;
  GrassRender();
}

void TerrainDetailsManager::GrassRender() {
  if (Application::isDedicatedServer() || !generated_ || grassViewDistance < MIN_VIEW_DISTANCE) return;
  // With no active camera the matrices stay as they are, and the draw below is still issued.
  if (const Camera* camera = lastActiveCam.get()) {
    const Vector3 eye = camera->transform().position();
    // Compares squares: a move of 12 m by 9 m gives 144 + 81 = 225, which is not yet enough. The
    // position is stored only on a rebuild, so small moves add up.
    if ((eye - lastActiveCamPos).sqrMagnitude() > REBUILD_SQR_DISTANCE) {
      lastActiveCamPos = eye;
      UpdateBuffers();
    }
  }
  Graphics::DrawMeshInstancedIndirect(grassMesh, 0, grassMaterial, EVERYWHERE, grassArgsBuffer, 0,
                                      ShadowCastingMode::On, true, 0, nullptr, LightProbeUsage::BlendProbes);
}
