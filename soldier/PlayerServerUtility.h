#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/BytePieces.h"
#include "match/PieceReceiver.h"
#include "match/RateWindow.h"
#include "soldier/PlayerCallOuts.h"

class NpcControl;
class PlayerControl;

// The join-time transfer of a player object. On the host, a routine streams the match
// data, the player table, the map and the closing pieces to this player's device, waiting
// for that device to report its map built; on the device, the pieces are joined again by
// payload id and each payload is applied.
class PlayerServerUtility : public NetworkBehaviour {
 public:
  Ref<PlayerControl> playerControl;

  // Host: the transfer to this player's device. Its player control runs it, so it ends
  // when the player object goes away.
  Routine SendPlayersDataPieces();
  // Tells the host that this device's map stands.
  void SendDoneLoadingMap();

  // Client to host: the only piece a client sends is an empty "done-loading-map".
  void CmdSendByte(const std::vector<uint8_t>& _byte, int32_t _size, const std::string& _id);
  // Host to this player's device.
  void TargetGetByte(const std::vector<uint8_t>& _byte, int32_t _size, const std::string& _id);
  // The dead player's own device, when its death camera is about to end: the body's
  // position as vector text with 1 decimal.
  void CmdCreateCorpse(const std::string& _pos);
  // Host to every copy.
  void RpcCreateCorpse(const std::string& _pos);
  // A player dies at most every few seconds: its corpse requests in a window of 10 s.
  static constexpr int MAX_CORPSES = 3;
  static constexpr double CORPSE_WINDOW = 10.0;
  const CallTable& networkCalls() const override;

  // ---- Damage. Every copy applies each relayed damage message by the same rules, so all
  // copies reach the same health, kills, deaths and team scores.
  // Most damage one explosion list line may deal to a soldier and to a vehicle: what the
  // strongest blast deals at its centre.
  static constexpr int MAX_SOLDIER_EXPLOSION_DAMAGE = 150;
  static constexpr int MAX_VEHICLE_EXPLOSION_DAMAGE = 65;
  // Points of the local player's score entries.
  static constexpr int KILL_POINTS = 50;
  static constexpr int HEADSHOT_POINTS = 25;
  static constexpr int VEHICLE_DESTROY_POINTS = 250;
  // A Kar98k kill from this far, in metres, is a marksman's.
  static constexpr int MARKSMAN_DISTANCE = 50;

  // One damage message: `_owner` is the network id of the object that relayed it (the
  // reporting player, or a bot), `_target` the hit entity or, for an explosion, its issuer.
  static void HandleDamageRPC(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _owner, uint32_t _target,
                              uint8_t _isNPC, const std::string& _data);
  // One damage from an issuer (a player, a bot, both or none) to a player, a bot or the
  // vehicle `_vehID` (0 for none).
  static void ClientKillLogics(PlayerControl* _issuedPlayer, NpcControl* _issuedNPC, PlayerControl* _targetPlayer,
                               NpcControl* _targetNPC, int _dmgType, int _weaponID, int _dmg, bool _headshot,
                               uint32_t _vehID);
  // The damage times the match's damage factor, held within the integers.
  static int ScaledDamage(int damage, int factor);

  // The player table of this peer's registry, in registry order.
  static std::string PlayersTable();
  // The official map named exactly so, when there is one.
  static std::optional<std::string> OfficialMap(std::string_view name);
  // A map's object lines from its text: trailing white space removed, split at every line
  // break the map's own reader knows (LF, CRLF, CR).
  static std::vector<std::string> ObjectLines(std::string_view text);
  // The picture when it decodes within the picture size cap; else empty, logged.
  static std::vector<uint8_t> CheckedPicture(std::vector<uint8_t> jpeg, std::string_view what);

 private:
  void SendPiece(const BytePiece& piece);
  // `id` is one of the PayloadId constants.
  Routine SendInPieces(std::vector<uint8_t> payload, std::string_view id);
  Routine SendMap(std::string mapName);

  void OnPayload(std::string_view id, std::vector<uint8_t> payload);
  void ShowProgress(std::string_view id, size_t received, int32_t size) const;
  void ApplyPlayersTable(std::string_view text) const;
  void BuildReceivedMap(std::vector<uint8_t> mapText);
  void BuildOfficialMap(const std::string& name);
  void PickTeam();
  void SnapToReceivedPositions() const;
  void StartMapBuild(MatchCallOuts::MapBuild build);

  PieceReceiver receiver_;
  // On the host.
  RateWindow corpseRequests_{MAX_CORPSES, CORPSE_WINDOW};
  std::vector<uint8_t> receivedHeightMap_;
  std::vector<uint8_t> receivedColorMap_;
};
