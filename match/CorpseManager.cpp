/*
 * Keeps a capped list of corpse transforms and draws it with one instanced call per frame. Start
 * reads the graphics level that sets the cap, so a level changed afterwards has no effect through
 * this code. AddCorpse makes room, appends the transform and then has the terrain painted, while
 * RemoveCorpses filters the same list by distance.
 */
#include "match/CorpseManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "match/GameUtility.h"
#include "world/TerrainManager.h"

namespace {
constexpr size_t KEPT_MEDIUM = 16;
constexpr size_t KEPT_HIGH = 32;
constexpr float TILT = 10.f;
}  // namespace

size_t CorpseManager::MostKept(GraphicsAmount level) {
  switch (level) {
    case GraphicsAmount::low: return 0;
    case GraphicsAmount::medium: return KEPT_MEDIUM;
    default: return KEPT_HIGH;
  }
}

// Dropping half at once spares an erase on each later add: at medium, the 17th corpse removes 8
// and leaves 9, so the next 7 fit without dropping any.
size_t CorpseManager::DroppedWhenFull(GraphicsAmount level) { return MostKept(level) / 2; }

Quaternion CorpseManager::CorpseRotation(RandomSource& random) {
  const float x = random.Range(0, 2) == 0 ? -90.f : 90.f;
  const auto y = static_cast<float>(random.Range(-180, 180));
  const float z = random.Range(-TILT, TILT);
  return Quaternion::Euler(x, y, z);
}

void CorpseManager::Awake() { Instance = this; }

void CorpseManager::Start() { graphicsAmount = static_cast<int>(GameUtility::GetGraphicsAmount()); }

void CorpseManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CorpseManager::AddCorpse(Vector3 _pos, Quaternion _rot) {
  const auto level = static_cast<GraphicsAmount>(graphicsAmount);
  const size_t kept = MostKept(level);
  // Returning here also skips the terrain mark, so the low level leaves no trace of a corpse at
  // all.
  if (kept == 0) return;
  if (corpseMatrix.size() >= kept)
    corpseMatrix.erase(corpseMatrix.begin(), corpseMatrix.begin() + static_cast<long>(DroppedWhenFull(level)));
  corpseMatrix.push_back(Matrix4x4::TRS(_pos, _rot, Vector3::one * CORPSE_SCALE));

  TerrainManager* terrain = TerrainManager::Instance;
  if (!terrain) return;
  const MeshFilter* mesh = terrain->terrainMeshFilter.get();
  // The mark's radius follows the terrain mesh's x scale, held between 1.5 and 4: a scale of 10
  // gives 4, and a missing mesh gives 1.5.
  const float scale = mesh ? mesh->transform().localScale().x : MIN_MARK_RADIUS;
  terrain->PaintTheTerrain(_pos, std::clamp(scale, MIN_MARK_RADIUS, MAX_MARK_RADIUS));
}

void CorpseManager::RemoveCorpses(Vector3 _hitPoint, float _radius) {
  // The position is read back from the matrix, as nothing else about a corpse is stored.
  std::erase_if(corpseMatrix, [&](const Matrix4x4& corpse) {
    return Vector3::Distance(corpse.GetPosition(), _hitPoint) < _radius;
  });
}

// The dedicated server keeps its list for the rules but draws nothing.
void CorpseManager::Update() {
  if (Application::isDedicatedServer() || corpseMatrix.empty()) return;
  Graphics::DrawMeshInstanced(corpseMesh, 0, corpseMaterial, corpseMatrix);
}
