#include "soldier/PlayerControl.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/net/NetworkConnection.h"
#include "match/GameUtility.h"
#include "frontend/GameSettings.h"

void PlayerControl::SetupPlayer() {
  if (setUp_) return;
  setUp_ = true;
  imServer_ = isServer();
  deviceID = "null";
  if (isOwned() && GameSettings::Username.Stored()) _playerID = StringUtil::Utf8Truncate(GameSettings::Username.Read(), 12);
}

// Ids follow the order of the player object's message table: commands 1 to 10, remote calls
// from 11; the ones not listed yet keep their places.
const CallTable& PlayerControl::networkCalls() const {
  static const auto calls = NetworkCalls<PlayerControl>().ClientRpc(19, "RpcErrorPanel", &PlayerControl::RpcErrorPanel);
  return calls;
}

void PlayerControl::RpcErrorPanel(const std::string& _title, const std::string& _reason) {
  Log::Info("[PlayerControl] " + _playerID + " recived warn: " + _reason);
  if (isOwned()) GameUtility::SetErrorScreen(_title, _reason);
}

void PlayerControl::KickMePlz() {
  if (!isServer()) return;
  if (NetworkConnection* owner = connectionToClient()) owner->Disconnect();
}

void PlayerControl::KickWithPanel(const std::string& title, const std::string& reason, float delay) {
  if (!isServer()) return;
  SendRpc(&PlayerControl::RpcErrorPanel, title, reason);
  Invoke("KickMePlz", [this] { KickMePlz(); }, delay);
}
