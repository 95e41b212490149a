/*
 * Runs on two clocks: a repeating call picks the painters every few seconds, and Update makes them
 * paint at a shorter interval. For each painter a short ray is cast down just ahead of its feet,
 * and a hit on the terrain is turned into a texel by its texture coordinate. The paint texture is
 * created by the first such hit, sized from the terrain's scale. Without heavy snow both clocks do
 * nothing, and the painters chosen last stay listed.
 */
#include "world/PaintTextcoord.h"

#include <algorithm>
#include <cmath>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "world/AmbienceManager.h"
#include "world/TerrainManager.h"

namespace {
constexpr const char* TERRAIN_NAME = "Terrain";
constexpr float RAY_UP = 0.1f;
constexpr float RAY_AHEAD = 0.5f;
constexpr float RAY_LENGTH = 0.5f;

bool OnHeavySnow() {
  const AmbienceManager* ambience = AmbienceManager::Instance;
  return ambience && ambience->terrainCondition == TerrainCondition::heavySnowCondition;
}

template <class T>
std::vector<Ref<T>> Nearest(std::vector<T*> soldiers) {
  // A stable sort keeps soldiers at equal distance in their listed order.
  std::stable_sort(soldiers.begin(), soldiers.end(),
                   [](const T* a, const T* b) { return a->localCamDist < b->localCamDist; });
  if (soldiers.size() > PaintTextcoord::MAX_PAINTERS) soldiers.resize(PaintTextcoord::MAX_PAINTERS);
  return {soldiers.begin(), soldiers.end()};
}

// The remainder of a negative number is negative in C++, so the size is added once more: -3 in 160
// gives 157.
int Wrap(int value, int size) { return ((value % size) + size) % size; }
}  // namespace

int PaintTextcoord::PaintTextureSize(float terrainScaleX) {
  // Infinity and NaN become 0 and so end up at the smallest spacing, as converting them to int
  // would be undefined.
  const float whole = std::isfinite(terrainScaleX) ? std::trunc(terrainScaleX) : 0.f;
  const float spacing = std::clamp(whole, 1.f, static_cast<float>(MAX_SPACING));
  // Only a capped spacing is logged, not a dropped fraction: 2.7 quietly gives 2 and a side of 64
  // texels, while 100 gives 64, a side of 2048 and a warning.
  if (spacing != whole)
    Log::Warning("[PaintTextcoord] footprints on a terrain of scale " + std::to_string(terrainScaleX) +
                 " are painted as on scale " + std::to_string(static_cast<int>(spacing)));
  return TEXELS_PER_SPACING * static_cast<int>(spacing);
}

PaintTextcoord::Texel PaintTextcoord::PaintTexel(Vector2 uv, int width, int height) {
  // With a width of 64, a coordinate of 0.25 lands on 5 * 0.25 * 64 = 80, which wraps to texel 16.
  const int x = static_cast<int>(static_cast<float>(PAINT_REPEAT) * uv.x * static_cast<float>(width));
  const int y = static_cast<int>(static_cast<float>(PAINT_REPEAT) * uv.y * static_cast<float>(height));
  return {Wrap(x, width), Wrap(y, height)};
}

void PaintTextcoord::Start() {
  snowPainter.clear();
  playersInRange.clear();
  npcsInRange.clear();
  InvokeRepeating("ChoosePainters", [this] { ChoosePainters(); }, FIRST_CHOICE, CHOICE_INTERVAL);
}

void PaintTextcoord::ChoosePainters() {
  if (!OnHeavySnow()) return;
  playersInRange = Nearest(PlayersManager::players.Values());
  npcsInRange = Nearest(NpcManager::npcs.Values());
  // The list is rebuilt from nothing at each choice, so soldiers that have fallen out of range
  // stop painting.
  snowPainter.clear();
  for (const Ref<PlayerControl>& player : playersInRange) snowPainter.push_back(&player->transform());
  for (const Ref<NpcControl>& bot : npcsInRange) snowPainter.push_back(&bot->transform());
}

void PaintTextcoord::Update() {
  if (!OnHeavySnow()) return;
  const PlayerControl* local = PlayerControl::Local;
  if (!local || !local->doneLoadingMap) return;
  // The countdown stands still until the map has loaded.
  drawCoolDown -= Time::deltaTime;
  if (drawCoolDown >= 0.f) return;
  drawCoolDown = PAINT_INTERVAL;
  for (const Ref<Transform>& painter : snowPainter) {
    const Transform* feet = painter.get();
    // A soldier may have gone since the last choice, and its reference is then empty.
    if (!feet) continue;
    RaycastHit hit;
    // From 0.1 above the feet the ray of 0.5 reaches 0.4 below them, so a soldier higher above the
    // ground leaves no print.
    const Vector3 from = feet->position() + Vector3::up * RAY_UP + feet->forward() * RAY_AHEAD;
    if (Physics::Raycast(from, Vector3::down, hit, RAY_LENGTH) && hit.collider &&
        hit.collider->gameObject().name == TERRAIN_NAME)
      Paint(hit);
  }
}

void PaintTextcoord::Paint(const RaycastHit& hit) {
  if (!_paintTexture) {
    const TerrainManager* terrain = TerrainManager::Instance;
    // Without a terrain the scale counts as 1, which gives a side of 32 texels.
    const int size = PaintTextureSize(terrain ? terrain->TerrainTransform().localScale().x : 1.f);
    _paintTexture = std::make_shared<Texture2D>(size, size, TextureFormat::RGB24, false);
    _paintTexture->name = "SnowPaint";
    if (snowMaterial) snowMaterial->SetTexture("_SnowPaint", _paintTexture);
    // Opaque black is the unpainted state on which the white texels stand out.
    fillColorArray.assign(static_cast<size_t>(size) * size, Color32(0, 0, 0, 255));
    _paintTexture->SetPixels32(fillColorArray);
    _paintTexture->Apply();
    // The hit that creates the texture leaves no texel; marks begin with the next one.
    return;
  }
  const Texel texel = PaintTexel(hit.textureCoord, _paintTexture->width(), _paintTexture->height());
  _paintTexture->SetPixel(texel.x, texel.y, Color::white);
  _paintTexture->Apply();
}
