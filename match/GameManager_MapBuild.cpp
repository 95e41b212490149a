// The map build and the explosion replay: the world of a match put together on this peer,
// and the craters a joiner missed dug again.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "frontend/GameSettings.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/LoadingUI.h"
#include "match/Minimap.h"
#include "match/ScoreUI.h"
#include "soldier/PlayerCallOuts.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerServerUtility.h"
#include "engine/render/Light.h"
#include "world/AmbienceManager.h"
#include "world/MapManager.h"
#include "world/MapOptimizer.h"
#include "world/TerrainDetailsManager.h"
#include "world/TerrainManager.h"

namespace {
constexpr float TERRAIN_WAIT = 0.5f;
constexpr float MINIMAP_WAIT = 0.25f;
constexpr float OPTIMIZE_WAIT = 0.25f;
// Shorter records hold no explosion.
constexpr size_t MIN_RECORD_LENGTH = 5;
// Caps the alpha factor in MinimapPicture, so that even the highest ground is at most half opaque
// on the minimap.
constexpr float MINIMAP_MAX_ALPHA = 0.5f;

// Hand-overs to the parts of the match that grow on a built map: the sea. It does nothing
// until its owner takes it over.
void StartSeaSound() {}

// Takes the picture by value and moves it on, so the image shares the texture with no extra
// reference count. A minimap without its image is left as it is.
void ShowMinimapPicture(Minimap& map, std::shared_ptr<Texture2D> picture) {
  RawImage* image = map.mapTexture.get();
  if (!image) return;
  image->texture = std::move(picture);
  image->transform().SetLocalEulerAngles({0.f, 0.f, 180.f});
  image->color = Color::white;
}

void GenerateDetails() {
  if (TerrainDetailsManager* grass = TerrainDetailsManager::Instance) grass->GenerateDetails();
}

// The map's lines may have turned the sun; the ambience keeps its colour from now on.
void RefreshMainLight() {
  if (AmbienceManager* ambience = AmbienceManager::Instance)
    if (const Light* sun = ambience->mainLight.get()) ambience->SetMainLightColor(sun->color);
}

void Overlay(std::string_view status, float current, float max) {
  if (LoadingUI* loading = LoadingUI::Instance) loading->Loading(status, current, max);
}

// Until the routine ends; a routine that has ended already costs no frame.
Routine UntilEnded(RoutineHandle handle) {
  if (handle.running()) co_await WaitWhile([handle] { return handle.running(); });
}
}  // namespace

// Runs as a routine over many frames, so it takes its inputs by value: they must outlive the call
// that started it. The order matters: the ground comes first, then the map data on it, and only
// then the steps that work on the finished map. The managers are looked up again after the waits,
// since one found earlier may be gone by then, and a missing one only skips its own step.
Routine GameManager::CreateCustomMap(std::vector<std::string> objectLines, std::vector<uint8_t> heightMapJpeg,
                                     std::vector<uint8_t> colorMapJpeg) {
  co_await NextFrame();

  Overlay("Loading terrain..", 0.5f, 1.f);
  // The lines are handed over before LoadMapData is started further down.
  if (MapManager* map = MapManager::Instance) map->customMapData = std::move(objectLines);
  if (TerrainManager* terrain = TerrainManager::Instance) {
    // The terrain is initialised only while it has no mesh, so a later build reuses the mesh. The
    // pictures are loaded before CreateShape is called.
    if (!terrain->terrainMesh) terrain->InitializeTerrain();
    terrain->LoadMapPictures(heightMapJpeg, colorMapJpeg);
    terrain->CreateShape();
  }
  co_await Wait(TERRAIN_WAIT);

  // The build holds here until the map data routine has ended, so that the ground measurement, the
  // flag poles and the shadows come after it.
  if (MapManager* map = MapManager::Instance) co_await UntilEnded(map->StartRoutine(map->LoadMapData()));
  // What a host and its joiners stand on, for telling whether they agree.
  if (const TerrainManager* terrain = TerrainManager::Instance)
    Log::Info("[GameManager] ground built: " + TerrainManager::GroundText(terrain->MeasureGround()));

  GenerateDetails();
  RefreshMainLight();
  co_await NextFrame();

  if (MapManager* map = MapManager::Instance) {
    // AdjustFlagPoles hands back a running routine's handle itself, so unlike its neighbours it is
    // not wrapped in StartRoutine. The score banner is checked once the poles have settled.
    co_await UntilEnded(map->AdjustFlagPoles());
    if (ScoreUI* banner = scoreUI.get()) banner->CheckUI();
    co_await NextFrame();
  }

  Overlay("Creating minimap..", 1.f, 1.f);
  // Without a height map the minimap keeps the picture it had.
  if (const TerrainManager* terrain = TerrainManager::Instance; terrain && terrain->terrainHeightMap)
    if (Minimap* map = minimap.get()) ShowMinimapPicture(*map, MinimapPicture(*terrain->terrainHeightMap));
  co_await Wait(MINIMAP_WAIT);

  StartSeaSound();
  // Baking is the player's choice in the settings and runs after the map data and flag poles are
  // done; the build waits for it.
  if (MapManager* map = MapManager::Instance; map && GameSettings::BakeShadows.IsOn())
    co_await UntilEnded(map->StartRoutine(map->BakeShadows()));

  Overlay("Optimizing..", 0.5f, 1.f);
  // The materials are batched before the cube meshes are combined, with a short wait between the
  // two.
  if (MapOptimizer* optimizer = MapOptimizer::Instance) optimizer->BatchMaterials();
  co_await Wait(OPTIMIZE_WAIT);
  if (MapOptimizer* optimizer = MapOptimizer::Instance)
    co_await UntilEnded(optimizer->StartRoutine(optimizer->CombineCubeMeshes()));

  Overlay("", 0.f, 1.f);
  // The report that the map is loaded goes out last, after every step before it has ended or been
  // skipped. Without a local player there is nobody to report for and no class to select.
  if (PlayerControl* local = PlayerControl::Local) {
    if (PlayerServerUtility* utility = local->GetServerUtility()) utility->SendDoneLoadingMap();
    // The class buttons show the class the player came with, under the caps.
    SelectClass(EnumName(local->myClass));
  }
}

// Builds a new texture of the same size and leaves the height map as it was, so the terrain can go
// on using it.
std::shared_ptr<Texture2D> GameManager::MinimapPicture(const Texture2D& heightMap) {
  std::vector<Color> pixels = heightMap.GetPixels();
  // Height is read from the red channel and scales the alpha. With a full alpha of 1, red 0.2
  // gives 0.2, red 0.8 is held at 0.5, and red 0 turns fully transparent.
  for (Color& pixel : pixels) pixel.a *= std::min(pixel.r, MINIMAP_MAX_ALPHA);
  auto picture = std::make_shared<Texture2D>(heightMap.width(), heightMap.height(), TextureFormat::RGBA32, false);
  picture->SetPixels(pixels);
  picture->Apply();
  return picture;
}

// Merges the received record with the explosions this peer noted while waiting for it. With a
// record of A, B, C and live lines B, C, D the overlap is 2: D is added to the text, and the
// replay gets A, B, C with B and C carrying their own dug marks, so that no crater is dug twice.
void GameManager::ApplyExplosionsRecord() {
  // Split before the live lines are added below, so the replay covers just the received record.
  std::vector<std::string> lines = StringUtil::Split(terrainExplosionsRecord, '\n');
  std::vector<std::string> live;
  for (const LiveExplosion& explosion : liveExplosions_) live.push_back(explosion.line);
  const size_t overlap = RecordOverlap(lines, live);
  std::vector<bool> dugAlready(lines.size(), false);
  for (size_t i = 0; i < overlap; ++i) dugAlready[lines.size() - overlap + i] = liveExplosions_[i].dug;
  // Measured before the text grows, so live lines alone never start a replay.
  const bool replay = terrainExplosionsRecord.size() >= MIN_RECORD_LENGTH;
  for (size_t i = overlap; i < live.size(); ++i) {
    // The separator goes before each added line, so the text still ends without a line feed;
    // AppendExplosionRecord supplies it later.
    if (!terrainExplosionsRecord.empty()) terrainExplosionsRecord += '\n';
    terrainExplosionsRecord += live[i];
  }
  liveExplosions_.clear();
  // From here on AppendExplosionRecord stops collecting live lines, since there is no longer a
  // record to merge them with.
  explosionsRecordReceived_ = true;
  if (replay) StartRoutine(RunExplosionsRecord(std::move(lines), std::move(dugAlready)));
}

// Finds the longest run that both ends the record and begins the live list. The longest is tried
// first because equal lines can repeat: record A, B, B with live B, B, C must give 2, while a
// search from the short end would stop at 1 and add the second B again. An empty list on either
// side gives 0.
size_t GameManager::RecordOverlap(const std::vector<std::string>& record, const std::vector<std::string>& live) {
  for (size_t k = std::min(record.size(), live.size()); k > 0; --k)
    if (std::equal(record.end() - static_cast<std::ptrdiff_t>(k), record.end(), live.begin())) return k;
  return 0;
}

// The fraction is dropped, so a damage radius of 10 gives a crater radius of 3.
int GameManager::CraterRadius(DamageType type) { return GameUtility::GetDamageRadius(type) / 3; }

// Reads back what ExplosionRecordLine writes. Text without a colon is passed over silently, while
// a point that cannot be read is logged. An unknown type counts as a grenade, so its crater is
// still dug.
std::optional<GameManager::RecordedExplosion> GameManager::ReadExplosionLine(std::string_view line) {
  // This check must stay ahead of the split, because the second field is read below without a test
  // of its own.
  if (line.find(':') == std::string_view::npos) return std::nullopt;
  const std::vector<std::string> fields = StringUtil::Split(line, ':');
  const std::optional<Vector3> point = GameUtility::GetStringVector(fields[1]);
  if (!point) {
    Log::Warning("[GameManager] skipped the explosion record line \"" + StringUtil::Utf8Truncate(line, 80) + "\"");
    return std::nullopt;
  }
  return RecordedExplosion{ParseDamageType(fields[0]).value_or(DamageType::grenade), *point};
}

std::string GameManager::ExplosionRecordLine(DamageType type, Vector3 point) {
  return EnumName(type) + ":" + GameUtility::GetVectorString(point, 1) + "\n";
}

void GameManager::AppendExplosionRecord(DamageType type, Vector3 point) {
  std::string& record = terrainExplosionsRecord;
  // A record received while joining comes without its last line feed.
  if (!record.empty() && record.back() != '\n') record += '\n';
  // Each line ends with a line feed by now, so counting them counts the explosions.
  const auto lines = static_cast<size_t>(std::count(record.begin(), record.end(), '\n'));
  // Past the limit nothing is added to the text or to the live list, and the flag keeps the
  // warning to a single one.
  if (lines >= MAX_EXPLOSION_RECORD_LINES) {
    if (!explosionRecordFull_)
      Log::Warning("[GameManager] the explosion record holds " + std::to_string(lines) +
                   " explosions; later ones are not recorded");
    explosionRecordFull_ = true;
    return;
  }
  const std::string line = ExplosionRecordLine(type, point);
  record += line;
  // Only a client still waiting for the host's record keeps live lines, and only up to a limit.
  if (!isServer() && !explosionsRecordReceived_ && liveExplosions_.size() < MAX_LIVE_EXPLOSIONS) {
    const TerrainManager* terrain = TerrainManager::Instance;
    // Notes whether there was ground to dig at this moment. A blast that came before the terrain
    // was built is marked as not dug, so the replay makes up for it.
    const bool dug = terrain && terrain->terrainMesh && !terrain->grid.vertices.empty();
    // The line feed is cut off so that the line compares equal to the split lines in
    // RecordOverlap.
    liveExplosions_.push_back({line.substr(0, line.size() - 1), dug});
  }
}

// Handles one line per frame to spread the digging, so a record of 300 lines takes at least 300
// frames. The two lists must have the same length, as they share one index.
Routine GameManager::RunExplosionsRecord(std::vector<std::string> lines, std::vector<bool> dugAlready) {
  int grenades = 0, launchers = 0, shells = 0, vehicleExplosions = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const std::optional<RecordedExplosion> explosion = ReadExplosionLine(lines[i])) {
      const DamageType type = explosion->type;
      // The mesh is rebuilt once, after the last crater.
      if (TerrainManager* terrain = TerrainManager::Instance;
          terrain && GameUtility::IsExplosion(type) && !dugAlready[i])
        terrain->DeformTerrain(explosion->point, Vector3::up, 1.f, static_cast<float>(CraterRadius(type)), false,
                               true);
      // The tally takes in craters that were already dug, so the log describes the record and not
      // the work done.
      if (type == DamageType::grenade) ++grenades;
      if (type == DamageType::launcher) ++launchers;
      if (type == DamageType::shell) ++shells;
      if (type == DamageType::vehicleExplosion) ++vehicleExplosions;
    }
    co_await NextFrame();
  }
  Log::Info("[GameManager] explosion record [grenades(" + std::to_string(grenades) + ")launchers(" +
            std::to_string(launchers) + ")shells(" + std::to_string(shells) + ")veh-explod(" +
            std::to_string(vehicleExplosions) + ")]");
  co_await Wait(0.f);
  // A call with no strength and no radius, whose first flag is true where the craters passed
  // false: this is the single mesh rebuild for the whole record.
  if (TerrainManager* terrain = TerrainManager::Instance)
    terrain->DeformTerrain(Vector3::zero, Vector3::up, 0.f, 0.f, true, true);
}

// Puts this manager behind the two shared call-outs. They hold a Ref instead of a bare pointer, so
// a call made after the manager is gone does nothing.
void GameManager::ProvideMapBuild() {
  Ref<GameManager> self = this;
  MatchCallOuts::mapBuild = [self](MatchCallOuts::MapBuild build) {
    if (GameManager* controller = self.get())
      controller->StartRoutine(controller->CreateCustomMap(std::move(build.objectList), std::move(build.heightMap),
                                                           std::move(build.colorMap)));
  };
  MatchCallOuts::applyExplosionsRecord = [self] {
    if (GameManager* controller = self.get()) controller->ApplyExplosionsRecord();
  };
}

// Clears both call-outs without asking who filled them, so it has to run before another manager
// provides its own.
void GameManager::WithdrawMapBuild() {
  MatchCallOuts::mapBuild = nullptr;
  MatchCallOuts::applyExplosionsRecord = nullptr;
}
