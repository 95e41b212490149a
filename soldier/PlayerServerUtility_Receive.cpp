// The joiner's side of the join-time transfer: the pieces from the host, joined again and
// applied. Every case whose id matches runs.
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameManager.h"
#include "match/LoadingUI.h"
#include "match/PlayerTable.h"
#include "match/PlayersManager.h"
#include "match/TeamChoice.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/PlayerServerUtility.h"
#include "soldier/PlayerVehicle.h"
#include "world/MapFolder.h"

namespace {
void Overlay(std::string_view status, float current, float max) {
  if (LoadingUI::Instance) LoadingUI::Instance->Loading(status, current, max);
}

std::string_view ProgressText(std::string_view id) {
  if (id == PayloadId::PlayerData) return "Getting players info..";
  if (id == PayloadId::HeightMapData) return "Getting heightmap..";
  if (id == PayloadId::ColorMapData) return "Getting colormap..";
  if (id == PayloadId::MapData) return "Getting map..";
  // An empty text means that the payload arrives without touching the overlay, as the explosions
  // record does.
  return {};
}
}  // namespace

void PlayerServerUtility::TargetGetByte(const std::vector<uint8_t>& _byte, int32_t _size, const std::string& _id) {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  // This is the host's echo of the device's own report, and it sets the flag on this side too.
  if (_id == PayloadId::DoneLoadingMap) player->doneLoadingMap = true;

  PieceReceiver::Received received = receiver_.Receive(_byte, _size, _id);
  using Status = PieceReceiver::Received::Status;
  // The last piece counts as progress as well, so the bar is updated before the payload is
  // applied.
  if (received.status == Status::partial || received.status == Status::complete)
    ShowProgress(_id, received.received, received.size);
  if (received.status == Status::complete) OnPayload(_id, std::move(received.payload));

  // The official map's name travels inside the id itself, so no payload is needed to start this
  // build.
  if (const auto official = BytePieces::OfficialMapName(_id)) BuildOfficialMap(*official);
  // The text is read from this one piece, not from a joined payload, so it must fit in a single
  // message.
  if (_id == PayloadId::WeatherOverride && GameManager::Instance)
    GameManager::Instance->SetWeatherOverride(StringUtil::Trim(BytePieces::Text(_byte)));
  if (_id == PayloadId::GetTeam) PickTeam();
  if (_id == PayloadId::Done) {
    Overlay("", 0, 1);
    // The host is left out, since it relays the positions that the other peers snap to.
    if (!isServer()) SnapToReceivedPositions();
  }
}

void PlayerServerUtility::ShowProgress(std::string_view id, size_t received, int32_t size) const {
  const std::string_view status = ProgressText(id);
  if (!status.empty()) Overlay(status, static_cast<float>(received), static_cast<float>(size));
}

void PlayerServerUtility::OnPayload(std::string_view id, std::vector<uint8_t> payload) {
  // On the host the table is its own registry, which may have moved on since it was written.
  if (id == PayloadId::PlayerData && !isServer()) ApplyPlayersTable(BytePieces::Text(payload));
  // Both pictures only wait here until the map text arrives and starts the build, so they must
  // come before it. One that came later would stay for the next received map.
  if (id == PayloadId::HeightMapData) receivedHeightMap_ = CheckedPicture(std::move(payload), "the height map");
  if (id == PayloadId::ColorMapData) receivedColorMap_ = CheckedPicture(std::move(payload), "the colour map");
  if (id == PayloadId::MapData && GameManager::Instance) BuildReceivedMap(std::move(payload));
  if (id == PayloadId::ExplosionsData && GameManager::Instance) {
    // The record is replaced, not extended. It is stored before the call below, which gets no
    // arguments.
    GameManager::Instance->terrainExplosionsRecord = StringUtil::TrimEnd(BytePieces::Text(payload));
    if (MatchCallOuts::applyExplosionsRecord) MatchCallOuts::applyExplosionsRecord();
  }
}

void PlayerServerUtility::ApplyPlayersTable(std::string_view text) const {
  for (const PlayerTableEntry& entry : PlayerTable::Read(text).entries) {
    PlayerControl* player = PlayersManager::GetPlayer(entry.name);
    // Entries for players unknown to this peer are skipped, and the local player keeps its own
    // state whatever the table says.
    if (!player || player == PlayerControl::Local) continue;
    player->_playerID = entry._playerID;
    player->ready = entry.ready;
    player->SetHealth(entry.health);
    player->killCount = entry.killCount;
    player->deathCount = entry.deathCount;
    player->team = entry.team;
    player->myClass = entry.myClass;
    if (PlayerVehicle* seat = player->GetPlayerVehicle()) {
      seat->currentVehicleId = entry.currentVehicleId;
      seat->currentVehicleSeat = entry.currentVehicleSeat;
    } else {
      Log::Warning("[ServerUtillity] vehicle script not found!");
    }
    // A class without a picture leaves the label as it was.
    if (PlayerHUD* hud = player->GetPlayerHud())
      if (auto picture = PlayerControl::ClassLabelPicture(entry.myClass)) hud->SetClassLabel(std::move(picture));
  }
}

// The custom map is kept as the host sent it, in the received map's folder beside the
// player's own maps (never in place of one of them), and built from the same bytes.
void PlayerServerUtility::BuildReceivedMap(std::vector<uint8_t> mapText) {
  const MapFolder folder = MapFolder::Received();
  // The old folder goes first; otherwise a map sent without pictures would be left beside those of
  // the map before it.
  folder.Remove();
  if (!receivedHeightMap_.empty()) folder.Write(MapFolder::File::heightMap, receivedHeightMap_);
  if (!receivedColorMap_.empty()) folder.Write(MapFolder::File::colorMap, receivedColorMap_);
  folder.Write(MapFolder::File::map, mapText);
  MatchCallOuts::MapBuild build;
  build.objectList = ObjectLines(BytePieces::Text(mapText));
  // The pictures are moved only after they have been written to the folder, as the move gives
  // their bytes away.
  build.heightMap = std::move(receivedHeightMap_);
  build.colorMap = std::move(receivedColorMap_);
  // A moved-from vector has no guaranteed content. Clearing it makes sure that a later map without
  // pictures does not pick up old ones.
  receivedHeightMap_.clear();
  receivedColorMap_.clear();
  StartMapBuild(std::move(build));
}

void PlayerServerUtility::BuildOfficialMap(const std::string& name) {
  // The name came in a message, so it must match the game's own list before it selects a map to
  // load. On a mismatch nothing is built and no finished map is reported to the host.
  const auto official = OfficialMap(name);
  if (!official) {
    Log::Warning("[PlayerControl] (" + name + ") is no official map; nothing is loaded.");
    return;
  }
  Log::Info("[PlayerControl] loading (" + *official + ") map from resources.");
  std::optional<MapFolder::Contents> map = MapFolder::Builtin(*official);
  if (!map) return;
  MatchCallOuts::MapBuild build;
  build.objectList = ObjectLines(map->mapText);
  // A picture that fails to decode comes back empty, and the build goes on without it.
  build.heightMap = CheckedPicture(std::move(map->heightMap), "HeightMap");
  build.colorMap = CheckedPicture(std::move(map->colorMap), "ColorMap");
  StartMapBuild(std::move(build));
}

// Without a map build on this peer there is nothing more to build: the map stands.
void PlayerServerUtility::StartMapBuild(MatchCallOuts::MapBuild build) {
  // When a build is installed it takes over here, and this method sends no report itself.
  if (MatchCallOuts::mapBuild) {
    MatchCallOuts::mapBuild(std::move(build));
    return;
  }
  SendDoneLoadingMap();
}

void PlayerServerUtility::PickTeam() {
  Overlay("Getting a team..", 1, 1);
  PlayerControl* player = playerControl.get();
  // Only a player still in the lobby asks for a team, so a repeated message does not move one that
  // already has its side.
  if (!player || player->team != "Lobby") return;
  // This is only a request to the host; the team is not changed here.
  player->SendCommand(&PlayerControl::CmdSwitchTeam,
                      std::string(TeamChoice::WhichTeamToJoin(GameManager::Headcount(), Random::Source())));
}

void PlayerServerUtility::SnapToReceivedPositions() const {
  NpcManager::SnapBotsToReceived();
  for (PlayerControl* player : PlayersManager::players.Values()) {
    Rigidbody* body = player->myRigid.get();
    const PlayerNetTransform* sync = player->_netTransform.get();
    // A zero position is taken to mean that nothing was received yet, and moving the body there
    // would throw the soldier to the map's origin. Players without a body or a sync component stay
    // where they are.
    if (body && sync && sync->_recivedPos != Vector3::zero) body->SetPosition(sync->_recivedPos);
  }
}
