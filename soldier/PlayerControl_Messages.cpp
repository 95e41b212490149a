// The player object's messages: the call table, the commands the host relays to every copy
// and the remote calls that every copy applies.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/TeamChoice.h"
#include "soldier/Bullet.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerServerUtility.h"
#include "soldier/Weapon.h"

namespace {
// A seat's machine gun fires bullets of this damage under its own weapon number.
constexpr int SEAT_GUN_DAMAGE = 18;

// The most a bullet fired under `weaponID` can report: the weapon template's roll and head
// bonus, or a seat gun's.
int BulletDamageCap(uint8_t weaponID) {
  thread_local std::vector<std::optional<int>> caps;
  if (caps.size() <= weaponID) caps.resize(weaponID + 1u);
  std::optional<int>& cap = caps[weaponID];
  if (!cap) {
    int damage = SEAT_GUN_DAMAGE;
    const GameLibrary* library = GameLibrary::Instance;
    if (library && weaponID < library->weaponsProp.size() && library->weaponsProp[weaponID].valid())
      if (Object* made = Templates::Build(library->weaponsProp[weaponID].name)) {
        if (const Weapon* weapon = made->GetComponent<Weapon>())
          damage = std::max(damage, Weapon::TopDamage(weapon->model, weapon->GetDamage()));
        Object::Destroy(made);
      }
    cap = Bullet::MaxReportedDamage(damage);
  }
  return *cap;
}
}  // namespace

// Ids follow the order of the player object's message table: commands 1 to 10, remote calls
// from 11.
const CallTable& PlayerControl::networkCalls() const {
  static const auto calls = NetworkCalls<PlayerControl>()
                                .Command(1, "CmdCallAnimation", &PlayerControl::CmdCallAnimation)
                                .Command(2, "CmdHeartBeat", &PlayerControl::CmdHeartBeat)
                                .Command(3, "CmdRunning", &PlayerControl::CmdRunning)
                                .Command(4, "CmdDamageEntities", &PlayerControl::CmdDamageEntities)
                                .Command(5, "CmdRespawn", &PlayerControl::CmdRespawn)
                                .Command(6, "CmdSendChat", &PlayerControl::CmdSendChat)
                                .Command(7, "CmdVoteKick", &PlayerControl::CmdVoteKick)
                                .Command(8, "CmdSwitchTeam", &PlayerControl::CmdSwitchTeam)
                                .Command(9, "CmdSyncPlayersData", &PlayerControl::CmdSyncPlayersData)
                                .Command(10, "CmdUpdateClass", &PlayerControl::CmdUpdateClass)
                                .ClientRpc(11, "RpcCallAnimation", &PlayerControl::RpcCallAnimation)
                                .ClientRpc(12, "RpcUpdateHealth", &PlayerControl::RpcUpdateHealth)
                                .ClientRpc(13, "RpcUpdateLatency", &PlayerControl::RpcUpdateLatency)
                                .ClientRpc(14, "RpcRunning", &PlayerControl::RpcRunning)
                                .ClientRpc(15, "RpcKillMe", &PlayerControl::RpcKillMe)
                                .ClientRpc(16, "RpcDamageEntities", &PlayerControl::RpcDamageEntities)
                                .ClientRpc(17, "RpcRespawn", &PlayerControl::RpcRespawn)
                                .ClientRpc(18, "RpcSendChat", &PlayerControl::RpcSendChat)
                                .ClientRpc(19, "RpcErrorPanel", &PlayerControl::RpcErrorPanel)
                                .ClientRpc(20, "RpcSwitchTeam", &PlayerControl::RpcSwitchTeam)
                                .ClientRpc(21, "RpcUpdateName", &PlayerControl::RpcUpdateName)
                                .ClientRpc(22, "RpcUpdateClass", &PlayerControl::RpcUpdateClass);
  return calls;
}

void PlayerControl::CmdCallAnimation(const std::string& _animName) {
  if (StringUtil::Contains(StringUtil::ToLower(_animName), "reload")) {
    bulletsFired = 0;
    ++reloadsDone;
  }
  SendRpc(&PlayerControl::RpcCallAnimation, _animName);
}

void PlayerControl::RpcCallAnimation(const std::string& _animName) {
  if (isOwned() || !characterGraphics || !characterGraphics->IsAnimInitialized()) return;
  characterGraphics->GetAnimator()->CrossFadeInFixedTime(_animName, 0.1f);
}

void PlayerControl::CmdRunning(int32_t _run) { SendRpc(&PlayerControl::RpcRunning, _run); }

void PlayerControl::RpcRunning(int32_t _run) {
  if (!isOwned()) running = _run != 0;
}

void PlayerControl::RpcKillMe() { KillMe(); }

// The command arrives only from this object's owner, so "its own player" is this object:
// bullets are credited to it by the relay itself, explosions name their issuer and
// accidents their victim, and those must be this player (or, from the host's own player, a
// bot, whose explosives the host reports).
bool PlayerControl::MayRelayDamage(uint8_t _dmgType, uint32_t _target, uint8_t _isNPC) const {
  switch (static_cast<DamageType>(_dmgType)) {
    case DamageType::bullet: return true;
    case DamageType::launcher:
    case DamageType::grenade:
    case DamageType::shell: return _target == netId() || (_isNPC == 1 && IsHostsOwnPlayer());
    case DamageType::accident: return _target == netId();
    default: return false;
  }
}

void PlayerControl::CmdDamageEntities(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _target,
                                      uint8_t _isNPC, const std::string& _data) {
  if (!MayRelayDamage(_dmgType, _target, _isNPC)) {
    Log::Warning("[Server][PlayerControl] " + name() + " reported " + EnumName(static_cast<DamageType>(_dmgType)) +
                 " damage naming " + std::to_string(_target) + (_isNPC ? " (bot)" : "") + "; not relayed.");
    return;
  }
  // Every copy digs and records each explosion, so a device may report only so many. The
  // host's own player reports the bots' explosives as well and is not held to it.
  if (GameUtility::IsExplosion(static_cast<DamageType>(_dmgType)) && !IsHostsOwnPlayer()) {
    const RateWindow::Verdict verdict = explosionReports_.Count(Time::realtimeAsDouble);
    if (verdict == RateWindow::Verdict::dropFirst)
      Log::Warning("[Server][PlayerControl] " + name() + " reports more than " +
                   std::to_string(MAX_EXPLOSION_REPORTS) + " explosions a second; the rest are dropped.");
    if (verdict != RateWindow::Verdict::accept) return;
  }
  // The shooter's device decides its hits, but no more damage than its weapon can deal.
  if (static_cast<DamageType>(_dmgType) == DamageType::bullet && _dmg > BulletDamageCap(_weaponID)) {
    Log::Warning("[Server][PlayerControl] " + name() + " reported " + std::to_string(_dmg) + " bullet damage for weapon " +
                 std::to_string(_weaponID) + "; cut to what it can deal.");
    _dmg = static_cast<uint8_t>(BulletDamageCap(_weaponID));
  }
  SendRpc(&PlayerControl::RpcDamageEntities, _dmgType, _weaponID, _dmg, _target, _isNPC, _data);
}

void PlayerControl::RpcDamageEntities(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _target,
                                      uint8_t _isNPC, const std::string& _data) {
  PlayerServerUtility::HandleDamageRPC(_dmgType, _weaponID, _dmg, netId(), _target, _isNPC, _data);
}

// The host applies the owner's own rules again: one switch a match scene after the first
// team, out of play, into a team that is not full.
void PlayerControl::CmdSwitchTeam(const std::string& _team) {
  const std::string target = _team == "Red" ? "Red" : "Blue";
  if (team == "Lobby") {
    SendRpc(&PlayerControl::RpcSwitchTeam, std::string(TeamChoice::JoiningTeam(GameManager::Headcount(), target)));
    return;
  }
  const auto [inTeam, others] = GameManager::TeamCounts(target);
  const RespawnRules::TeamSwitch decision =
      RespawnRules::SwitchTeam(ready, team, target, IsDeploying(), inTeam, others, teamSwitches_);
  if (decision.counted) ++teamSwitches_;
  if (!decision.send) {
    Log::Warning("[Server][PlayerControl] " + name() + " may not switch to " + target + ": " +
                 (decision.refusal.empty() ? std::string("it is in play.") : decision.refusal));
    return;
  }
  SendRpc(&PlayerControl::RpcSwitchTeam, target);
}

void PlayerControl::RpcSwitchTeam(const std::string& _team) {
  team = _team;
  if (GameManager* match = GameManager::Instance) {
    if (isOwned()) match->SuggestRespawnPoint();
    if (PlayerHUD* hud = playerHUD.get()) hud->SetLabelColor(team == "Blue" ? match->blueColor : match->redColor);
  }
  Log::Info("[" + name() + "] " + _playerID + " switched to " + team + " team");
}

void PlayerControl::RpcUpdateName(const std::string& _myName) {
  if (!isOwned()) _playerID = _myName;
}

void PlayerControl::CmdUpdateClass(int32_t _class) {
  const bool known = _class >= 0 && _class < static_cast<int32_t>(enum_names::ClassRole.size());
  if (!known || !GameManager::ClassAllowed(static_cast<ClassRole>(_class), *this)) {
    Log::Warning("[Server][PlayerControl] " + name() + " may not take the class " + std::to_string(_class) +
                 "; not relayed.");
    return;
  }
  SendRpc(&PlayerControl::RpcUpdateClass, _class);
}

void PlayerControl::RpcUpdateClass(int32_t _class) {
  if (isOwned() || _class < 0 || _class >= static_cast<int32_t>(enum_names::ClassRole.size())) return;
  myClass = static_cast<ClassRole>(_class);
  if (PlayerHUD* hud = playerHUD.get())
    if (auto picture = ClassLabelPicture(myClass)) hud->SetClassLabel(std::move(picture));
}

void PlayerControl::RpcUpdateHealth(int32_t _health, uint8_t _increased) {
  if (PlayerHUD* hud = playerHUD.get(); hud && isOwned() && _increased == 1) hud->FlashHealth();
  health = _health;
}
