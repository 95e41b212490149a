// The map loader: the object list's lines applied to the match, spread over frames.
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/LoadingUI.h"
#include "world/MapManager.h"
#include "world/AmbienceManager.h"
#include "world/MapText.h"
#include "world/TerrainManager.h"

namespace {
constexpr float MAP_SCENE_FOG = 0.002f;
constexpr float SCENE_CAMERA_DISTANCE = 100.f;

// The map's fog, weather and ground go to the ambience, which applies them on its next frame.
// A weather override of the match stands against the map's own conditions.
void SetSceneFog(float density) {
  // Without an ambience the value is dropped, not kept for later.
  if (AmbienceManager* ambience = AmbienceManager::Instance) ambience->SetSceneFog(density);
}
void SetMapWeather(WeatherCondition weather) {
  const GameManager* match = GameManager::Instance;
  if (AmbienceManager* ambience = AmbienceManager::Instance)
    ambience->weatherCondition = match && match->forcedWeather ? *match->forcedWeather : weather;
}
void SetMapGround(TerrainCondition ground) {
  const GameManager* match = GameManager::Instance;
  if (AmbienceManager* ambience = AmbienceManager::Instance)
    ambience->terrainCondition = match && match->forcedGround ? *match->forcedGround : ground;
}

// Without a match the answer is no, so flag lines are skipped then as well.
bool IsConquest() { return GameManager::Instance && GameManager::Instance->matchType == MatchType::conquest; }
}  // namespace

// Applies the lines in order and carries terrain and cloud values from one to the next in state,
// so a later line can build on an earlier one. The steps after the loop need the bases, flags and
// objects it placed.
Routine MapManager::LoadMapData() {
  EnsureTeamBases();
  LoadState state;
  // The routine works on its own copy because it suspends between lines, and customMapData may
  // change in the meantime.
  const std::vector<std::string> lines = customMapData;
  const int count = static_cast<int>(lines.size());
  for (int counter = 0; counter < count; ++counter) {
    // A line that does not parse has been logged by the reader; the rest still load.
    if (const std::optional<MapLine> line = MapText::Classify(lines[counter])) ApplyLine(*line, state);
    Shader::SetGlobalFloat("_CloudCoverageGlobal", state.cloudAmount);
    Shader::SetGlobalFloat("_CloudSoftnessGlobal", state.cloudFeather);
    if (LoadingUI* loading = LoadingUI::Instance)
      loading->Loading("Loading objects..", static_cast<float>(counter), static_cast<float>(count));
    if (counter % LINES_PER_FRAME == 0) co_await NextFrame();
  }
  // This has to wait for the last line, since the play bounds are computed from the final places
  // of the bases and flags. A null camera is allowed: the bounds are still computed.
  AdjustSceneCamera(GameManager::Instance ? GameManager::Instance->sceneCamera.get() : nullptr);
  if (TerrainManager* terrain = TerrainManager::Instance) terrain->GeneratePointCloud();
}

// The order of the checks matters within a line: size and height are stored before the level,
// which uses both. A size that arrives on a line after the level isn't applied to the ground here.
void MapManager::ApplyLine(const MapLine& line, LoadState& state) {
  if (line.terrainSize) state.terrainSize = *line.terrainSize;
  if (line.terrainHeight) state.terrainHeight = *line.terrainHeight;
  if (line.terrainLevel) ApplyTerrainLevel(*line.terrainLevel, state);
  if (line.cloudAmount) state.cloudAmount = *line.cloudAmount;
  if (line.cloudFeather) state.cloudFeather = *line.cloudFeather;
  if (line.weatherCondition) SetMapWeather(*line.weatherCondition);
  if (line.terrainCondition) SetMapGround(*line.terrainCondition);

  if (line.teamBase) {
    const std::vector<Ref<Transform>> bases = spawnPoints;
    for (const Ref<Transform>& base : bases) {
      const Transform* object = base.get();
      // The line may name more than one base, so the loop goes on after a match.
      if (!object || !line.NamesTeamBase(object->name())) continue;
      CreateNation(object->name() == RED_BASE ? NationID::GER : NationID::UK, line.teamBase->position,
                   line.teamBase->rotation, line.teamBase->scale);
    }
  }
  // Outside conquest the flag lines are ignored, which leaves the map without flags or flag
  // buttons.
  if (line.flag && IsConquest()) CreateFlag(line.flag->name, line.flag->position, line.flag->rotation);
  if (line.object) {
    const MapObject& object = *line.object;
    // The command is passed as a view into the line's own string, which outlives this call.
    SpawnObject(object.name, object.position, object.rotation, object.scale,
                object.command ? std::optional<std::string_view>(*object.command) : std::nullopt);
  }
}

// Places and scales the ground from the values gathered so far, then aims the scene camera at it.
// This camera pose is provisional, as AdjustSceneCamera replaces it once the lines are done.
void MapManager::ApplyTerrainLevel(float level, const LoadState& state) {
  TerrainManager* terrain = TerrainManager::Instance;
  if (!terrain) return;
  Transform& ground = terrain->TerrainTransform();
  ground.SetPosition(Vector3(0.f, level, 0.f));
  ground.SetLocalScale(Vector3(state.terrainSize, state.terrainHeight, state.terrainSize));
  // The shader wants the width in world units: a scale of 2 over a grid of 100 cells gives 200.
  Shader::SetGlobalFloat("_GlobalTerrainSize", ground.localScale().x * static_cast<float>(terrain->grid.xSize));
  SetSceneFog(MAP_SCENE_FOG);

  GameManager* match = GameManager::Instance;
  Camera* camera = match ? match->sceneCamera.get() : nullptr;
  if (!camera) return;
  Transform& view = camera->transform();
  // The camera backs off and climbs by the same amount, so it looks down at about 45 degrees on
  // ground near height zero. A terrain size of 2 puts it at (-200, 200, 0).
  view.SetPosition(Vector3(state.terrainSize * -SCENE_CAMERA_DISTANCE, state.terrainSize * SCENE_CAMERA_DISTANCE, 0.f));
  view.LookAt(ground.position());
  if (GameLibrary* library = GameLibrary::Instance) {
    library->sceneCamPos = view.position();
    const Vector3 angles = view.eulerAngles();
    // The roll is stored as zero, so a camera restored from these angles stays level.
    library->sceneCamRot = Vector3(angles.x, angles.y, 0.f);
  }
}
