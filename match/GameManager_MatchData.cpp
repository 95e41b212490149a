// The match settings, the match data text and the score update text.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkManager.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/LoadingUI.h"
#include "match/MatchData.h"
#include "match/MatchSettings.h"
#include "match/ScoreUpdate.h"
#include "match/ServerName.h"
#include "match/WeatherOverride.h"
#include "frontend/ServerLocalUsers.h"
#include "world/AmbienceManager.h"
#include "world/MapManager.h"
#include "world/MapFolder.h"

// Turns the state of the match into text and back. MatchData carries the whole match and
// ScoreUpdate the running score; RpcSyncMatch and RpcUpdateScore apply those texts on the clients.
// Both work on a copy of the map's flags from MapFlags, which ApplyFlagFills then writes back. The
// call table is built once, on first use, and shared by all managers.
const CallTable& GameManager::networkCalls() const {
  static const auto calls = NetworkCalls<GameManager>()
                                .ClientRpc(1, "RpcSyncMatch", &GameManager::RpcSyncMatch)
                                .ClientRpc(2, "RpcUpdateScore", &GameManager::RpcUpdateScore)
                                .ClientRpc(3, "RpcVoteKick", &GameManager::RpcVoteKick);
  return calls;
}

// Only the server reads the settings and the map, but every peer sets setupMatch, without which
// UpdateClocks leaves both clocks standing.
void GameManager::SetupGame() {
  if (isServer()) {
    const MatchSettings settings = MatchSettings::Read(*this, Application::isDedicatedServer());
    // MAX_TIME is in minutes and the clock in seconds, so 20 becomes 1200.
    currentTime = static_cast<float>(MAX_TIME) * 60.f;
    SetWeatherOverride(settings.weatherOverride);
    // The name must be in place before ReadCustomMap, which works from it and may replace it.
    customMapName = settings.customMapName;
    if (settings.adminCode && ServerLocalUsers::Instance) ServerLocalUsers::Instance->secretAdminCode = *settings.adminCode;
    ReadCustomMap();
  }
  setupMatch = true;
}

// A match map that cannot be used whole gives way to the official map, so that the match
// is never hosted on no map at all.
void GameManager::ReadCustomMap() {
  // Cleared first, so that an empty name leaves no map from an earlier setup behind.
  customMap.reset();
  if (customMapName.empty()) return;
  const std::optional<MapFolder> folder = MapFolder::Named(customMapName);
  // Both a bad name and an unreadable folder end up as no contents; the log below tells them apart
  // by whether there is a folder.
  std::optional<MapFolder::Contents> contents = folder ? folder->ReadContents() : std::nullopt;
  if (!contents) {
    // Needs at least one official map in the list.
    const std::string official = GameLibrary::GetOfficialMaps().front();
    Log::Warning("[GameManager] the match map " + customMapName +
                 (folder ? " is missing or incomplete" : " is not a map folder name") + "; hosting " + official);
    // The name changes along with the contents, so GetMapName is given the map really hosted.
    customMapName = official;
    contents = MapFolder::Builtin(official);
    if (!contents) return;
  }
  customMap = CustomMap{customMapName, std::move(contents->mapText), std::move(contents->heightMap),
                        std::move(contents->colorMap)};
}

void GameManager::SetWeatherOverride(std::string_view preset) {
  // The conditions are read back from the stored text and not from the preset, so any random pick
  // is made once and the text agrees with what is applied here. A condition missing from it leaves
  // the present value alone.
  _weatherOverride = WeatherOverride::StoredPair(preset, Random::Source());
  const WeatherOverride::Conditions conditions = WeatherOverride::Read(_weatherOverride);
  if (conditions.weather) forcedWeather = conditions.weather;
  if (conditions.ground) forcedGround = conditions.ground;
  if (AmbienceManager* ambience = AmbienceManager::Instance) {
    if (conditions.weather) ambience->weatherCondition = *conditions.weather;
    if (conditions.ground) ambience->terrainCondition = *conditions.ground;
  }
}

// Keeps the map's order. A flag without a transform still gets an entry, with an empty name,
// because ApplyFlagFills goes by position.
std::vector<FlagState> GameManager::MapFlags() const {
  std::vector<FlagState> states;
  if (const MapManager* map = MapManager::Instance)
    for (const MapManager::Flag& flag : map->flags)
      states.push_back({flag.flagTransform ? flag.flagTransform->name : std::string(), flag.flagFill});
  return states;
}

// Pairs fills and flags by index, not by name, and stops at the shorter list: three fills on a map
// with two flags set two.
void GameManager::ApplyFlagFills(const std::vector<FlagState>& fills) {
  MapManager* map = MapManager::Instance;
  if (!map) return;
  for (size_t i = 0; i < fills.size() && i < map->flags.size(); ++i) map->flags[i].flagFill = fills[i].flagFill;
}

std::string GameManager::GetMatchData() const { return MatchData::Write(*this, MapFlags()); }

std::string GameManager::GetMapName() const {
  const NetworkManager* manager = NetworkManager::singleton;
  return ServerName::GetMapName(manager ? manager->networkSceneName() : std::string(), customMapName, *this);
}

void GameManager::RpcSyncMatch(const std::string& text) {
  std::vector<FlagState> fills = MapFlags();
  const MatchData::Applied applied = MatchData::Apply(text, *this, fills);
  // Written back even if the text was not applied whole; only the loading message depends on that.
  ApplyFlagFills(fills);
  if (applied != MatchData::Applied::whole) return;
  if (LoadingUI::Instance) LoadingUI::Instance->Loading("Getting players info..", 0, 1);
}

// The conquest point is added before the text is written, so clients receive the score that
// includes it. Both steps use the same snapshot of the flags.
void GameManager::UpdateScores() {
  if (!isServer()) return;
  const std::vector<FlagState> fills = MapFlags();
  ScoreUpdate::AddConquestPoint(*this, fills);
  SendRpc(&GameManager::RpcUpdateScore, ScoreUpdate::Write(*this, fills));
}

void GameManager::RpcUpdateScore(const std::string& text) {
  std::vector<FlagState> fills = MapFlags();
  // Apply is told whether this peer is the server, whose own state is where the text came from.
  ScoreUpdate::Apply(text, *this, fills, isServer());
  ApplyFlagFills(fills);
}

