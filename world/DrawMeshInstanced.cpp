/*
 * Scatters points over the terrain once, then draws a mesh instanced at those nearest the view
 * point. The work narrows in stages: Scatter fills geometryVertices, GetVertInRange cuts that to a
 * sorted nearby list, and UpdateObjects turns its drawable points into matrices. Update triggers
 * the two later stages only after the view point has moved far enough, and submits the last
 * matrices each frame in between.
 */
#include "world/DrawMeshInstanced.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "frontend/GameSettings.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

namespace {
constexpr float LOCAL_PLAYER_LOOKUP = 1.f;
constexpr const char* TERRAIN_TAG = "Terrain";

// Nearest first; points at the same distance keep their order.
void SortByDistance(std::vector<DrawMeshInstanced::Vertex>& points, Vector3 from) {
  // Squared distances give the same order without the square roots.
  std::stable_sort(points.begin(), points.end(), [from](const auto& a, const auto& b) {
    return (a.pos - from).sqrMagnitude() < (b.pos - from).sqrMagnitude();
  });
}
}  // namespace

DrawMeshInstanced::Level DrawMeshInstanced::LevelFor(int graphicsSlider) {
  switch (graphicsSlider) {
    case 1: return {5, 150, true};
    case 2: return {7, 300, true};
    case 3: return {10, 500, true};
    default: return {1, 0, false};
  }
}

bool DrawMeshInstanced::Drawable(const Vertex& vertex) { return vertex.col.b > 0.99f; }

Matrix4x4 DrawMeshInstanced::InstanceMatrix(const Vertex& vertex, float size) {
  // A zero normal has no direction to look along, so a fixed turn that points the mesh's forward
  // axis up takes its place.
  Quaternion rotation = vertex.norm.sqrMagnitude() < 1e-10f ? Quaternion::Euler(-90.f, 0.f, 0.f)
                                                             : Quaternion::LookRotation(vertex.norm, Vector3::up);
  rotation = rotation * Quaternion::AngleAxis(vertex.rnd.y * 180.f, Vector3::forward);
  // With rnd.y in -1..1 the stretch runs from 1 to 3: 0.5 gives 1.5 and a spin of 90 degrees, and
  // anything up to a third stays at 1.
  const Vector3 scale(size, size, size * Mathf::Clamp(3.f * vertex.rnd.y, 1.f, 10.f));
  return Matrix4x4::TRS(vertex.pos, rotation, scale);
}

void DrawMeshInstanced::Start() {
  // With no stored setting the component's own ray and object counts stay in force.
  if (GameSettings::GraphicsSlider.Stored()) {
    const Level level = LevelFor(GameSettings::GraphicsSlider.Read());
    geometryRayIteration = level.rays;
    objectNumber = level.objects;
    if (!level.on) {
      SetEnabled(false);
      return;
    }
  }
  // Until the lookup has found the local player, Update measures from this object's own position
  // instead of the camera.
  Invoke("GetLocalPlayer", [this] { GetLocalPlayer(); }, LOCAL_PLAYER_LOOKUP);
  matrices.clear();
  geometryVertices.clear();
  Scatter();
}

void DrawMeshInstanced::Scatter() {
  const MeshFilter* guide = geometryMesh.get();
  const std::shared_ptr<Mesh> mesh = guide ? guide->sharedMesh() : nullptr;
  if (!mesh) return;
  // Its own generator, so every load scatters the same points and the game's shared
  // sequence is left alone.
  RandomSource random(SEED);
  const Transform& place = guide->transform();
  const std::vector<Vector3>& vertices = mesh->vertices();
  const std::vector<Color>& colors = mesh->colors();
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 centre = place.TransformPoint(vertices[i]);
    const Color colour = i < colors.size() ? colors[i] : Color::white;
    for (int ray = 0; ray < geometryRayIteration; ++ray) {
      const float rx = random.Range(-1.f, 1.f), rz = random.Range(-1.f, 1.f);
      RaycastHit hit;
      // The ray ends 1 below the guide vertex, so ground lower than that gets no point.
      if (!Physics::Raycast(centre + Vector3(rx * objectSize, RAY_HEIGHT, rz * objectSize), Vector3::down, hit,
                            RAY_LENGTH))
        continue;
      // The ray's first hit decides: a roof or rock over the terrain drops the point.
      if (!hit.collider || !hit.collider->gameObject().CompareTag(TERRAIN_TAG)) continue;
      Vertex point;
      point.pos = hit.point;
      point.norm = hit.normal;
      point.col = colour;
      // Drawn in separate declarators because the evaluation order of constructor arguments is
      // unspecified, and the same seed must give the same points. These draws happen only on a
      // hit, so altered terrain shifts the points that follow.
      const float x = random.Range(-1.f, 1.f), y = random.Range(-1.f, 1.f), z = random.Range(-1.f, 1.f);
      point.rnd = Vector3(x, y, z);
      geometryVertices.push_back(point);
    }
  }
}

void DrawMeshInstanced::GetLocalPlayer() {
  for (PlayerControl* player : PlayersManager::players.Values())
    if (player->isLocalPlayer()) _localPlayer = player;
}

void DrawMeshInstanced::GetVertInRange() {
  // With the default threshold of 30 the reach is 120 metres.
  const int reach = 4 * positionChunkthreshold;
  const auto reachSquared = static_cast<float>(reach * reach);
  std::vector<Vertex> inRange;
  for (const Vertex& point : geometryVertices)
    if ((point.pos - _viewPosition).sqrMagnitude() < reachSquared) inRange.push_back(point);
  SortByDistance(inRange, _viewPosition);
  // Cutting after the sort drops the farthest points.
  if (inRange.size() > MAX_IN_RANGE) inRange.resize(MAX_IN_RANGE);
  geometryVerticesInRange = std::move(inRange);
}

void DrawMeshInstanced::UpdateObjects() {
  std::vector<Matrix4x4> instances;
  if (geometryVerticesInRange) {
    // The view point may have moved since the range pass, so the list is sorted again before the
    // nearest are taken.
    SortByDistance(*geometryVerticesInRange, _viewPosition);
    for (const Vertex& point : *geometryVerticesInRange) {
      // Only drawable points use up the count, since the others are never added.
      if (static_cast<int>(instances.size()) >= objectNumber) break;
      if (Drawable(point)) instances.push_back(InstanceMatrix(point, objectSize));
    }
  }
  matrices = std::move(instances);
}

void DrawMeshInstanced::Update() {
  if (Application::isDedicatedServer()) {
    render = false;
    return;
  }
  if (!render || objectNumber == 0) return;
  const Camera* camera = GameManager::Instance ? GameManager::Instance->activeCamera.get() : nullptr;
  if (_localPlayer && camera) {
    const Transform& view = camera->transform();
    // The view point lies half a chunk ahead of the camera, 15 metres by default, which favours
    // points in front of it.
    _viewPosition = view.position() + view.forward() * (static_cast<float>(positionChunkthreshold) * 0.5f);
  } else {
    _viewPosition = transform().position();
  }
  const auto chunk = static_cast<float>(positionChunkthreshold), step = static_cast<float>(positionthreshold);
  // The range pass comes before the instance pass so that a rebuild in the same frame works from
  // the fresh list.
  if ((_viewPosition - _lastChunkPosition).sqrMagnitude() > chunk * chunk) {
    _lastChunkPosition = _viewPosition;
    GetVertInRange();
  }
  if ((_viewPosition - _lastPosition).sqrMagnitude() > step * step) {
    _lastPosition = _viewPosition;
    UpdateObjects();
  }
  Graphics::DrawMeshInstanced(objectMesh, 0, objectMat, matrices, -1, ShadowCastingMode::On, true, 0, nullptr,
                              LightProbeUsage::BlendProbes);
}
