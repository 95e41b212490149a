// The host's supervision of a player: the join request, the heart-beat and its reply with
// ping and standing, health regeneration, the out-of-world kill and the kicks through the
// error panel.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "frontend/ServerEntityInspector.h"
#include "frontend/ServerLocalUsers.h"
#include "match/CustomNetworkManager.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerServerUtility.h"

// Name and class are broadcast before the device id is checked, so a request without a usable id
// still updates both but does not count as the join. The first one with an id stores it, tells the
// network manager and starts sending the other players' data in pieces.
void PlayerControl::CmdSyncPlayersData(const std::string& _name, int32_t _class, const std::string& _deviceID) {
  const std::string objectName = name();
  if (joinRequestHandled_) {
    Log::Warning("[Server][PlayerControl] " + objectName + " sent a second join request; ignored.");
    return;
  }

  std::string displayName = _name.empty() ? objectName : GameUtility::CleanString(_name);
  // Cleaning can leave next to nothing of a name; with one character or none the object's name is
  // used instead.
  if (StringUtil::Utf8Length(displayName) <= 1) displayName = objectName;
  SendRpc(&PlayerControl::RpcUpdateName, displayName);
  SendRpc(&PlayerControl::RpcUpdateClass, _class);

  const std::string cleanDevice = GameUtility::CleanString(_deviceID);
  if (cleanDevice.empty()) {
    Log::Info("[Server][PlayerControl] " + objectName + " has bad device id.");
    return;
  }
  // Only a request with a device id counts, so a later one is still heard after one without.
  joinRequestHandled_ = true;
  deviceID = cleanDevice;
  if (NetworkConnection* connection = connectionToClient(); connection && CustomNetworkManager::Instance())
    CustomNetworkManager::Instance()->OnJoinRequest(*connection);
  if (PlayerServerUtility* utility = playerServerUtility.get()) StartRoutine(utility->SendPlayersDataPieces());
  Log::Info("[" + objectName + "] syncing all clients.");
}

// Beats are timed in real time, so the host's slow motion or pause does not drop them. The
// inspector's rate sees every beat that arrives; only those far enough apart are supervised.
void PlayerControl::CmdHeartBeat() {
  ++heartBeatRate;
  const double now = Time::realtimeAsDouble;
  // The first beat has no predecessor and always counts. A dropped beat does not move
  // lastCountedBeat_, so a client beating too fast is still supervised once per gap and cannot put
  // it off.
  if (lastCountedBeat_ && now - *lastCountedBeat_ < MIN_HEART_BEAT_GAP) {
    if (!extraBeats_)
      Log::Warning("[Server][PlayerControl] " + name() +
                   " beats faster than the heart-beat rate; extra beats are dropped.");
    // Limits the warning to once per run of extra beats; the next counted beat clears it.
    extraBeats_ = true;
    return;
  }
  // A beat counted after extra ones is supervised in full except for the health, so beating faster
  // never heals faster.
  const bool onRhythm = !extraBeats_;
  lastCountedBeat_ = now;
  extraBeats_ = false;
  SuperviseBeat(onRhythm);
}

// The host's own player is settled before any lookup. Without the local user list everyone else is
// an ordinary client.
UserState PlayerControl::StandingOnHost() const {
  if (IsHostsOwnPlayer()) return UserState::host;
  if (!ServerLocalUsers::Instance) return UserState::client;
  const NetworkConnection* connection = connectionToClient();
  return ServerLocalUsers::Instance->GetUserState(connection ? connection->address : std::string(), deviceID);
}

// One pass per counted beat: ping and standing are reported, kicks decided, health and height
// checked, and last the counters cleared.
void PlayerControl::SuperviseBeat(bool regenerate) {
  heartBeatTimer = HEART_BEAT_RATE;
  // Adds the nominal interval and not the measured one, so this is the number of counted beats
  // times the rate.
  myServerLifeTime += HEART_BEAT_RATE;
  const NetworkConnection* connection = connectionToClient();
  // Seconds to whole milliseconds: 0.085 s becomes 85.
  myPing = connection ? static_cast<int>(connection->rtt() * 1000.f) : 0;

  const UserState standing = StandingOnHost();
  ServerEntityInspector* inspector = ServerEntityInspector::Instance;
  if (standing == UserState::host && inspector) inspector->CheckEntities();
  // The host and admins get the analytics and skip the ping and team-kill checks in the other
  // branch.
  if (standing == UserState::host || standing == UserState::admin) {
    const std::string analytics = inspector ? AdminData(inspector->GetAnalytics()) : std::string();
    SendRpc(&PlayerControl::RpcUpdateLatency, myPing, static_cast<uint8_t>(standing), analytics);
  } else {
    SendRpc(&PlayerControl::RpcUpdateLatency, myPing, static_cast<uint8_t>(standing), std::string());
    if (const GameManager* match = GameManager::Instance) {
      if (myPing > match->maxPing) {
        // Only high pings in a row add up, because one beat within the limit sets the count back
        // to zero. A single spike therefore kicks nobody unless maxPingWarn is 1.
        if (++pingWarn >= maxPingWarn) KickWithPanel("You've been kicked!", "Reason: high ping.", 0.5f);
      } else {
        pingWarn = 0;
      }
    }
    if (teamKillWarn > 2) KickWithPanel("You've been kicked!", "Reason: team killing.", 0.5f);
  }

  if (ready) {
    if (regenerate) Regenerate();
    const float height = transform().position().y;
    // Health is tested so that a soldier already dead is not struck again at each beat while it
    // lies out of bounds.
    if ((height > 1010.f || height < -5.f) && health > 0)
      SendRpc(&PlayerControl::RpcDamageEntities, static_cast<uint8_t>(DamageType::accident), uint8_t{0}, uint8_t{100},
              netId(), uint8_t{0}, std::string("world"));
  }
  // Cleared only here, so these counters cover the time since the last counted beat; dropped beats
  // do not reset them.
  killRate = damageRate = explosiveRate = chatRate = syncTrRate = 0;
  networkRate.Reset();
}

std::string PlayerControl::AdminData(const std::string& analytics) {
  if (StringUtil::Utf8Length(analytics) <= static_cast<int>(MAX_ADMIN_DATA)) return analytics;
  // The dots are added after the cut, so the result can exceed MAX_ADMIN_DATA by three characters.
  return StringUtil::Utf8Truncate(analytics, static_cast<int>(MAX_ADMIN_DATA)) + "...";
}

void PlayerControl::Regenerate() {
  // The dead are not revived and full health sends nothing; any cooldown other than exactly zero
  // also blocks it.
  if (health <= 0 || health >= 100 || healthRegenCooldown != 0.f) return;
  // Adds 6 to 11 and stops at 100: 95 with a draw of 9 would be 104 and becomes 100.
  health = std::clamp(health + Random::RangeInclusive(6, 11), 0, 100);
  SendRpc(&PlayerControl::RpcUpdateHealth, health, uint8_t{1});
}

void PlayerControl::RpcUpdateLatency(int32_t _ping, uint8_t _userState, const std::string& _adminData) {
  myPing = _ping;
  // A number outside the known states leaves myState as it was instead of casting to a value
  // without a name.
  if (_userState < enum_names::UserState.size()) myState = static_cast<UserState>(_userState);
  if (GameManager* match = GameManager::Instance; isOwned() && match && myState == UserState::admin)
    match->Subtitle("align=left[" + StringUtil::ToUpper(EnumName(myState)) + "]" + _adminData);

  // Camping: the 21st reply in a row within 30 m exposes the soldier.
  const Vector3 position = transform().position();
  // Squared, 30 m is 900. The anchor moves only once that distance is passed, so pacing about
  // inside the circle does not restart the timer.
  if ((position - lastCampPos).sqrMagnitude() > 900.f) {
    lastCampPos = position;
    campTimer = 0.f;
  } else {
    campTimer += 3.f;
    // Past the limit each further reply renews the 15, so the exposure lasts until the soldier
    // moves away and the timer then runs out.
    if (campTimer > 60.f) exposeTimer = 15.f;
  }
}

void PlayerControl::RpcErrorPanel(const std::string& _title, const std::string& _reason) {
  Log::Info("[PlayerControl] " + _playerID + " recived warn: " + _reason);
  if (isOwned()) GameUtility::SetErrorScreen(_title, _reason);
}

void PlayerControl::KickMePlz() {
  if (!isServer()) return;
  // The connection is fetched again here since the player may have left during the delay.
  if (NetworkConnection* owner = connectionToClient()) owner->Disconnect();
}

// The panel is sent first and the disconnect waits for delay seconds, giving the message time to
// arrive; cutting the connection at once could lose the reason.
void PlayerControl::KickWithPanel(const std::string& title, const std::string& reason, float delay) {
  if (!isServer()) return;
  SendRpc(&PlayerControl::RpcErrorPanel, title, reason);
  Invoke(
      "KickMePlz", [this] { KickMePlz(); }, delay);
}
