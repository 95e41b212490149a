#pragma once
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "match/SharedTypes.h"

// The hub of a player object: the state that the soldier's components and most of the
// match read or write. `Local` is the owner's copy on this device.
class PlayerControl : public NetworkBehaviour {
 public:
  static inline thread_local PlayerControl* Local = nullptr;
  static constexpr float HEART_BEAT_RATE = 2.0f;
  static constexpr int maxPingWarn = 10;

  // Identity and standing.
  UserState myState = UserState::client;
  std::string deviceID = "null";
  ClassRole myClass = ClassRole::assault;
  std::string team = "Lobby";
  std::string _playerID = "null";
  int killCount = 0;
  int deathCount = 0;
  bool doneLoadingMap = false;

  // Every copy logs the warning; the owner's device keeps both texts for the menu's panel.
  void RpcErrorPanel(const std::string& _title, const std::string& _reason);
  // On the host: disconnects the connection that owns this player object. Kicks schedule
  // it by name after the error panel went out.
  void KickMePlz();
  // The error panel, then the disconnect `delay` seconds later; host only.
  void KickWithPanel(const std::string& title, const std::string& reason, float delay);
  const CallTable& networkCalls() const override;

  // This copy runs on the host; set at set-up.
  bool imServer() const { return imServer_; }
  // Runs once per copy.
  void SetupPlayer();

 private:
  bool setUp_ = false;
  bool imServer_ = false;
};
