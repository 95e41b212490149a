/*
 * Ties the transfer's messages to their handlers and holds helpers used on both ends of it. A
 * device whose map stands sends an empty piece that carries only an id; the host judges it, may
 * mark the player as loaded and may echo the id, which sets the same flag on the device. The host
 * writes the player table from its registry, and the receiving side finds its players again by the
 * same object names. Map names and pictures are checked here before a map is built from them.
 */
#include "soldier/PlayerServerUtility.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "match/BeatCounter.h"
#include "match/GameLibrary.h"
#include "match/PlayerTable.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"
#include "world/MapText.h"

// Ids follow the component's message order.
const CallTable& PlayerServerUtility::networkCalls() const {
  // Built on the first call and shared by all instances. Both peers must hold the same ids, or a
  // message would reach the wrong handler.
  static const auto calls = NetworkCalls<PlayerServerUtility>()
                                .Command(1, "CmdSendByte", &PlayerServerUtility::CmdSendByte)
                                .Command(2, "CmdCreateCorpse", &PlayerServerUtility::CmdCreateCorpse)
                                .ClientRpc(3, "RpcCreateCorpse", &PlayerServerUtility::RpcCreateCorpse)
                                .TargetRpc(4, "TargetGetByte", &PlayerServerUtility::TargetGetByte);
  return calls;
}

void PlayerServerUtility::SendDoneLoadingMap() {
  SendCommand(&PlayerServerUtility::CmdSendByte, std::vector<uint8_t>{}, 0, std::string(PayloadId::DoneLoadingMap));
}

void PlayerServerUtility::CmdSendByte(const std::vector<uint8_t>& _byte, int32_t _size, const std::string& _id) {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  const SendByteAction action = SendByteAction::Decide(player->networkRate, name(), _byte.size(), _size, _id);
  if (action.markDoneLoadingMap) player->doneLoadingMap = true;
  if (action.echo) SendPiece(BytePieces::Control(PayloadId::DoneLoadingMap));
}

void PlayerServerUtility::SendPiece(const BytePiece& piece) {
  SendTarget(nullptr, &PlayerServerUtility::TargetGetByte, piece._byte, piece._size, piece._id);
}

std::string PlayerServerUtility::PlayersTable() {
  std::vector<PlayerTableEntry> entries;
  for (const auto& [key, player] : PlayersManager::players.Entries()) {
    PlayerTableEntry entry;
    entry.name = player->name();
    entry._playerID = player->_playerID;
    entry.ready = player->ready;
    entry.health = player->Health();
    entry.killCount = player->killCount;
    entry.deathCount = player->deathCount;
    entry.team = player->team;
    entry.myClass = player->myClass;
    // Without a vehicle component the entry keeps its default vehicle id and seat.
    if (const PlayerVehicle* seat = player->GetPlayerVehicle()) {
      entry.currentVehicleId = seat->currentVehicleId;
      entry.currentVehicleSeat = seat->currentVehicleSeat;
    }
    entries.push_back(std::move(entry));
  }
  return PlayerTable::Write(entries);
}

std::optional<std::string> PlayerServerUtility::OfficialMap(std::string_view name) {
  for (const std::string& official : GameLibrary::GetOfficialMaps())
    if (official == name) return official;
  return std::nullopt;
}

std::vector<std::string> PlayerServerUtility::ObjectLines(std::string_view text) {
  // Trimming comes first, so a final line break cannot add an empty object line.
  return MapText::Lines(StringUtil::TrimEnd(text));
}

std::vector<uint8_t> PlayerServerUtility::CheckedPicture(std::vector<uint8_t> jpeg, std::string_view what) {
  if (jpeg.empty()) return jpeg;
  // The decoded probe is thrown away and the bytes go back unchanged. A refused picture and an
  // absent one both come back empty, so callers treat them alike.
  Texture2D probe(1, 1, TextureFormat::RGB24, false);
  if (const ImageLoadResult loaded = ImageCodec::LoadImage(probe, jpeg); !loaded) {
    Log::Warning("[ServerUtillity] " + std::string(what) + " refused: " + loaded.error);
    return {};
  }
  return jpeg;
}
