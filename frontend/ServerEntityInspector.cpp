/*
 * Keeps a list of records about players and bots, turns their noted behaviours into scores and
 * text, and acts on the scores. CheckEntities brings the list into line with the managers'
 * entities through Gather, AddBehaviour notes what was seen, and GetAnalytics reads the records
 * and may call Ban on the way. A record has to exist before behaviours can be noted or the camera
 * can target its entity, so analytics and InspectEntity both depend on an earlier gathering. The
 * inspection target and its offset index are separate state that scoring doesn't touch.
 */
#include "frontend/ServerEntityInspector.h"

#include <algorithm>
#include <chrono>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/net/NetworkConnection.h"
#include "frontend/ServerLocalUsers.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

namespace {
using EntityBehaviour = ServerEntityInspector::EntityBehaviour;

// Four viewpoints around the target, each 10 units out and 5 up, a quarter turn apart, so stepping
// through the index circles it.
constexpr std::array<Vector3, 4> INSPECT_OFFSETS = {Vector3(10.f, 5.f, 0.f), Vector3(0.f, 5.f, 10.f),
                                                    Vector3(-10.f, 5.f, 0.f), Vector3(0.f, 5.f, -10.f)};

std::string Bracketed(int value) { return "(" + NumberText::Int(value) + ")"; }

// Shortens long ids to four characters and adds the full length: "abcdef" gives "(abcd..)(6)",
// while "abcd" is shown whole. Length and cut both use the UTF-8 helpers, so they agree on what a
// character is.
std::string DeviceDetail(const std::string& deviceID) {
  if (deviceID.empty()) return "(null)";
  const int length = StringUtil::Utf8Length(deviceID);
  if (length > 4) return "(" + StringUtil::Utf8Truncate(deviceID, 4) + "..)" + Bracketed(length);
  return "(" + deviceID + ")";
}
}  // namespace

// Sums the table value of each noted behaviour. Network_Spam and Fly_Hack are worth 5 each, so
// together they reach the ban score of 10. A value outside the table adds nothing.
int ServerEntityInspector::EntityInspect::GetCheatScore() const {
  int score = 0;
  for (const EntityBehaviour behaviour : behaviours) {
    const auto index = static_cast<size_t>(behaviour);
    if (index < behaviourScores.size()) score += behaviourScores[index];
  }
  return score;
}

// Repeats are dropped because the score adds up the list: seeing the same behaviour again must not
// raise it, so only different kinds accumulate.
void ServerEntityInspector::EntityInspect::AddBehaviour(EntityBehaviour behaviour) {
  if (std::find(behaviours.begin(), behaviours.end(), behaviour) == behaviours.end()) behaviours.push_back(behaviour);
}

void ServerEntityInspector::Awake() {
  Instance = this;
  entitesInspect.clear();
}

void ServerEntityInspector::OnDestroy() {
  // Another inspector may have taken the instance over in its own Awake; clearing it
  // unconditionally would cut that one off.
  if (Instance == this) Instance = nullptr;
}

void ServerEntityInspector::CheckEntities() {
  const int count = static_cast<int>(PlayersManager::players.size() + NpcManager::npcs.size());
  // Gather compares every entity with the records, so this cheap count spares that work while the
  // total stays the same.
  if (count == entitiesCount) return;
  entitiesCount = count;
  Gather();
}

// Removes records whose entity is gone, then appends those not yet listed. Existing records stay
// in place rather than being rebuilt, which preserves their behaviours and the banned flag.
void ServerEntityInspector::Gather() {
  std::erase_if(entitesInspect, [](const EntityInspect& record) { return !record.player && !record.npc; });
  for (PlayerControl* player : PlayersManager::players.Values())
    if (std::none_of(entitesInspect.begin(), entitesInspect.end(),
                     [player](const EntityInspect& record) { return record.player.get() == player; }))
      entitesInspect.push_back(EntityInspect{.player = Ref<PlayerControl>(player)});
  for (NpcControl* npc : NpcManager::npcs.Values())
    if (std::none_of(entitesInspect.begin(), entitesInspect.end(),
                     [npc](const EntityInspect& record) { return record.npc.get() == npc; }))
      entitesInspect.push_back(EntityInspect{.npc = Ref<NpcControl>(npc)});
}

// A device id of "null" becomes an empty string here, and DeviceDetail writes that as "(null)".
ServerEntityInspector::PlayerCounters ServerEntityInspector::CountersOf(const PlayerControl& player) {
  // The device id reads "null" until the player's join request brings one.
  return PlayerCounters{.deviceID = player.deviceID == "null" ? std::string() : player.deviceID,
                        .networkRate = player.networkRate.count(),
                        .heartBeatRate = player.heartBeatRate,
                        .killRate = player.killRate,
                        .damageRate = player.damageRate,
                        .bulletDamageCount = player.bulletDamageCount,
                        .bulletsFired = player.bulletsFired,
                        .grenadesThrown = player.grenadesThrown,
                        .explosiveRate = player.explosiveRate,
                        .chatRate = player.chatRate};
}

std::string ServerEntityInspector::BehaviourDetail(EntityBehaviour behaviour, const EntityInspect& record,
                                                   const PlayerCounters& counters) {
  const auto index = static_cast<size_t>(behaviour);
  // A value beyond the name table is written as its number, so the text still shows that something
  // was noted.
  std::string text = index < BEHAVIOUR_NAMES.size() ? std::string(BEHAVIOUR_NAMES[index]) : NumberText::Int(index);
  switch (behaviour) {
    case EntityBehaviour::Bad_Device_ID: return text + DeviceDetail(counters.deviceID);
    case EntityBehaviour::Network_Spam: return text + Bracketed(counters.networkRate);
    case EntityBehaviour::Latency_Spam: return text + Bracketed(counters.heartBeatRate);
    // Height and speed are kept on the record itself, unlike the other figures, which come from
    // the player's counters.
    case EntityBehaviour::Fly_Hack: return text + Bracketed(record.flyHeight);
    case EntityBehaviour::Speed_Hack: return text + Bracketed(record.speed);
    case EntityBehaviour::Mass_Kill: return text + Bracketed(counters.killRate);
    case EntityBehaviour::Mass_Damage: return text + Bracketed(counters.damageRate);
    case EntityBehaviour::Damage_Hack: return text + Bracketed(counters.bulletDamageCount);
    case EntityBehaviour::Ammo_Hack: return text + Bracketed(counters.bulletsFired);
    case EntityBehaviour::Grenade_Hack: return text + Bracketed(counters.grenadesThrown);
    case EntityBehaviour::Explosive_Spam: return text + Bracketed(counters.explosiveRate);
    case EntityBehaviour::Chat_Spam: return text + Bracketed(counters.chatRate);
    // These carry no figure and stay a bare name. With no default label, a compiler that checks
    // enum switches can point out a newly added behaviour.
    case EntityBehaviour::None:
    case EntityBehaviour::Dead_Shooting:
    case EntityBehaviour::Dead_Grenading: break;
  }
  return text;
}

// Follows the order in which behaviours were noted, for example "Fly_Hack(12)-Chat_Spam(6)".
std::string ServerEntityInspector::Details(const EntityInspect& record, const PlayerCounters& counters) {
  std::string details;
  for (const EntityBehaviour behaviour : record.behaviours) {
    if (!details.empty()) details += "-";
    details += BehaviourDetail(behaviour, record, counters);
  }
  return details;
}

// The color tags are rich-text markup, so the text is meant for a display that interprets them.
std::string ServerEntityInspector::AnalyticsLine(uint32_t netId, std::string_view name, int score,
                                                 std::string_view details) {
  return " - [<color=orange>" + NumberText::Int(netId) + "</color>] " + std::string(name) + " [<color=red>" +
         NumberText::Int(score) + "</color>][<color=red>" + std::string(details) + "</color>]";
}

// More than a getter: besides building the text it hands out due bans, so calling it has lasting
// effects.
std::string ServerEntityInspector::GetAnalytics() {
  std::string text;
  for (EntityInspect& record : entitesInspect) {
    PlayerControl* player = record.player.get();
    // Bot records have no player and are passed over here, so bots are neither listed nor banned.
    if (!player || record.behaviours.empty()) continue;
    const std::string details = Details(record, CountersOf(*player));
    const int score = record.GetCheatScore();
    text += AnalyticsLine(player->netId(), player->_playerID, score, details);
    // The local player is required because Ban speaks through it; without one the ban waits for a
    // later call. A banned record is still listed while it remains, but isn't banned twice.
    if (PlayerControl::Local && shouldBan && score >= BAN_SCORE && !record.banned) Ban(record, *player, details);
  }
  return text;
}

// Needs a local player, which GetAnalytics checks beforehand. It marks the record, announces the
// ban in chat, stores the user as banned and logs the reason with the score.
void ServerEntityInspector::Ban(EntityInspect& record, PlayerControl& player, const std::string& details) {
  record.banned = true;
  // Sent as the host's own player, whose "(raw)" lines every peer shows as a notice.
  PlayerControl& local = *PlayerControl::Local;
  local.SendCommand(&PlayerControl::CmdSendChat,
                    "(raw)<i><color=red>" + local._playerID + " banned " + player._playerID + ".</color></i>");
  const NetworkConnection* connection = player.connectionToClient();
  // Without a connection the address stays empty, but the entry is still created with the player
  // id and device id.
  ServerLocalUsers::CreateAddUser(player._playerID, connection ? connection->address : std::string(), player.deviceID,
                                  UserState::banned, "cheat detected.", std::chrono::system_clock::now());
  Log::Info("[SEI] banning user [" + NumberText::Int(player.netId()) + "]" + player._playerID + " for " + details +
            ", cheat-score (" + NumberText::Int(record.GetCheatScore()) + ").");
}

void ServerEntityInspector::InspectEntity(uint32_t id) {
  // Cleared before the search, so a failed lookup can't leave the camera on the previous target.
  currentInpsect = Ref<Object>();
  if (id == 0) return;
  for (const EntityInspect& record : entitesInspect) {
    if (const PlayerControl* player = record.player.get(); player && player->netId() == id)
      currentInpsect = Ref<Object>(&player->gameObject());
    if (const NpcControl* npc = record.npc.get(); npc && npc->netId() == id)
      currentInpsect = Ref<Object>(&npc->gameObject());
  }
}

Vector3 ServerEntityInspector::GetInspectRotOffset() {
  // Stepping past either end leads to the opposite one: 4 becomes 0 and -1 becomes 3. This is no
  // modulo, so 9 also becomes 0; it suits callers that move one step at a time.
  if (curInspectRotOffset >= static_cast<int>(INSPECT_OFFSETS.size())) curInspectRotOffset = 0;
  if (curInspectRotOffset < 0) curInspectRotOffset = static_cast<int>(INSPECT_OFFSETS.size()) - 1;
  return INSPECT_OFFSETS[static_cast<size_t>(curInspectRotOffset)];
}
