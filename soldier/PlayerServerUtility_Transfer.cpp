// The host's side of the join-time transfer: one routine for each joining player.
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerServerUtility.h"

// Each routine awaited here is made first and awaited by name: this compiler destroys some
// temporaries of a co_await expression twice.
namespace {
constexpr float PIECE_DELAY = BytePieces::PieceDelay;
}  // namespace

Routine PlayerServerUtility::SendInPieces(std::vector<uint8_t> payload, std::string_view id) {
  const std::vector<BytePiece> pieces = BytePieces::Split(payload, id);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) co_await Wait(PIECE_DELAY);
    SendPiece(pieces[i]);
  }
  if (const float rest = BytePieces::WaitAfterLast(payload.size()); rest > 0.f) co_await Wait(rest);
}

Routine PlayerServerUtility::SendPlayersDataPieces() {
  co_await Wait(PIECE_DELAY);
  if (GameManager* match = GameManager::Instance) match->SendRpc(&GameManager::RpcSyncMatch, match->GetMatchData());
  co_await Wait(PIECE_DELAY);
  Routine table = SendInPieces(BytePieces::Bytes(PlayersTable()), PayloadId::PlayerData);
  co_await table;
  co_await Wait(PIECE_DELAY);

  const std::string mapName = GameManager::Instance ? GameManager::Instance->customMapName : std::string();
  if (mapName.empty()) {
    co_await Wait(PIECE_DELAY);
  } else {
    Routine map = SendMap(mapName);
    co_await map;
    Ref<PlayerControl> joiner = playerControl;
    if (joiner && !joiner->doneLoadingMap) {
      RoutineAwaiter loaded = WaitUntil([joiner] { return !joiner || joiner->doneLoadingMap; });
      co_await loaded;
    }
    co_await Wait(PIECE_DELAY);
  }

  if (GameManager* match = GameManager::Instance; match && match->WeatherOverride() != "none") {
    SendPiece(BytePieces::WeatherPiece(match->WeatherOverride()));
    co_await Wait(PIECE_DELAY);
  }
  // Ahead of "done", which has the joiner move each bot to the state it has by then.
  if (PlayerControl* joiner = playerControl.get(); joiner && !joiner->isOwned())
    if (NetworkConnection* connection = joiner->connectionToClient()) NpcManager::SendBotsTo(*connection);
  SendPiece(BytePieces::Control(PayloadId::GetTeam));
  co_await Wait(PIECE_DELAY);
  // The tanks came with their pose; what damage and repairs left of them comes now.
  if (PlayerControl* joiner = playerControl.get(); joiner && !joiner->isOwned())
    if (NetworkConnection* connection = joiner->connectionToClient()) VehiclesManager::SendVehiclesTo(*connection);
  SendPiece(BytePieces::Control(PayloadId::Done));
  if (PlayerControl* joiner = playerControl.get()) joiner->doneLoadingMap = true;
  co_await Wait(PIECE_DELAY);

  // The host's own player stands on the ground those explosions dug.
  const bool hostsOwn = playerControl && playerControl->isOwned();
  if (GameManager* match = GameManager::Instance; !hostsOwn && match && match->terrainExplosionsRecord.size() > 5) {
    Routine record = SendInPieces(BytePieces::Bytes(match->terrainExplosionsRecord), PayloadId::ExplosionsData);
    co_await record;
  }
}

// The host's own player builds from what the match read; another joiner gets an official
// map by its name alone and a custom map's pictures and object list in pieces.
Routine PlayerServerUtility::SendMap(std::string mapName) {
  GameManager* match = GameManager::Instance;
  const GameManager::CustomMap* map = match && match->customMap ? &*match->customMap : nullptr;
  PlayerControl* joiner = playerControl.get();
  if (joiner && joiner->isOwned()) {
    Log::Info("[PlayerControl][Server] loading map: " + mapName);
    MatchCallOuts::MapBuild build;
    if (map) {
      build.objectList = ObjectLines(map->mapText);
      build.heightMap = CheckedPicture(map->heightMap, "the height map");
      build.colorMap = CheckedPicture(map->colorMap, "the colour map");
    }
    StartMapBuild(std::move(build));
    co_return;
  }
  if (const auto official = OfficialMap(mapName)) {
    SendPiece(BytePieces::Official(*official));
    co_return;
  }
  // Copies: the match controller may go while the pieces are under way.
  std::vector<uint8_t> heightMap, colorMap, mapText;
  if (map) {
    heightMap = map->heightMap;
    colorMap = map->colorMap;
    mapText = BytePieces::Bytes(map->mapText);
  }
  Routine heightMapPieces = SendInPieces(std::move(heightMap), PayloadId::HeightMapData);
  co_await heightMapPieces;
  co_await Wait(PIECE_DELAY);
  Routine colorMapPieces = SendInPieces(std::move(colorMap), PayloadId::ColorMapData);
  co_await colorMapPieces;
  co_await Wait(PIECE_DELAY);
  Routine mapPieces = SendInPieces(std::move(mapText), PayloadId::MapData);
  co_await mapPieces;
}
