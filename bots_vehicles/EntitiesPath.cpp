#include "bots_vehicles/EntitiesPath.h"

#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "match/GameManager.h"
#include "world/MapManager.h"
#include "world/ObjectCommand.h"

namespace {
constexpr float POINT_SPACING = 20.f;
constexpr int SIDE_OFFSET_MIN = -10;
constexpr int SIDE_OFFSET_END = 10;
}  // namespace

void EntitiesPath::SetupPoints(std::optional<std::string_view> text, RandomSource& random) {
  ClearPoints();
  std::vector<Vector3> positions;
  if (text) positions = ObjectCommand::ReadPathPoints(*text);
  if (positions.empty()) positions = NewPathPoints(random);

  pathPoints.clear();
  pathPoints.reserve(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    Object* point = Object::Create(std::string(POINT_NAME) + std::to_string(i));
    point->transform().SetParent(&transform(), false);
    point->transform().SetLocalPosition(positions[i]);
    pathPoints.push_back(PathPoint{point});
  }
  UpdateTeam();
  // In a match a path is only the bots' plan: nothing of it shows or runs a frame.
  if (GameManager::Instance) SetEnabled(false);
}

std::string EntitiesPath::TeamNearest(Vector3 position, const std::vector<const Object*>& bases,
                                      std::string_view current) {
  const Object* nearest = nullptr;
  float best = 0.f;
  for (const Object* base : bases) {
    if (!base) continue;
    const float sqr = (base->transform().position() - position).sqrMagnitude();
    if (!nearest || sqr < best) {
      nearest = base;
      best = sqr;
    }
  }
  if (!nearest) return std::string(current);
  return StringUtil::Contains(nearest->name, MapManager::RED_BASE) ? "Red" : "Blue";
}

void EntitiesPath::UpdateTeam() {
  const MapManager* map = MapManager::Instance;
  if (!map) return;
  std::vector<const Object*> bases;
  for (const Ref<Transform>& base : map->spawnPoints)
    if (base) bases.push_back(&base->gameObject());
  team = TeamNearest(transform().position(), bases, team);
}

std::string EntitiesPath::GetPointsData() const {
  std::vector<Vector3> positions;
  for (const PathPoint& record : pathPoints)
    if (const Object* point = record.point.get()) positions.push_back(point->transform().localPosition());
  return ObjectCommand::PathPointsText(positions);
}

std::vector<Vector3> EntitiesPath::NewPathPoints(RandomSource& random) {
  std::vector<Vector3> points;
  for (int i = 0; i < MAX_POINTS; ++i)
    points.emplace_back(static_cast<float>(random.Range(SIDE_OFFSET_MIN, SIDE_OFFSET_END)), 0.f, POINT_SPACING * i);
  return points;
}

void EntitiesPath::ClearPoints() {
  for (const PathPoint& record : pathPoints)
    if (Object* point = record.point.get()) Object::Destroy(point);
}
