// Damage messages on every copy: the dispatch of each payload form and the kill rules that
// turn damage into health, kills, deaths, team score and the feeds.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "match/ExplosionPayload.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/PlayerServerUtility.h"
#include "world/TerrainManager.h"

namespace {
constexpr int MARKSMAN_WEAPON = static_cast<int>(WeaponModel::Kar98k);
constexpr const char* BOT_NAME = "BOT";

// Without a match manager the factor is 1, so damage passes unscaled.
int DamageFactor() { return GameManager::Instance ? GameManager::Instance->DAMAGE_FACTOR : 1; }
bool FriendlyFire() { return GameManager::Instance && GameManager::Instance->friendlyFire; }
bool IsLocal(const PlayerControl* player) { return player && player == PlayerControl::Local; }

void ScoreFor(const std::string& team) {
  GameManager* match = GameManager::Instance;
  if (!match) return;
  // Only "Red" is tested; a kill for any other team name counts for blue.
  if (team == "Red")
    ++match->redScore;
  else
    ++match->blueScore;
}

void QueueScore(std::string_view name, std::string_view id, int points) {
  if (GameManager* match = GameManager::Instance) match->AddScoreFeedHistory(name, id, points);
}

void KillLine(const Object& murderer, const Object& victim, int damageType, int weaponId, bool headshot) {
  // The feed takes object names, while score entries take display names.
  if (GameManager* match = GameManager::Instance)
    match->CreateFeed(murderer.name, victim.name, static_cast<DamageType>(damageType), weaponId, headshot);
}

// A vehicle's key is "Vehicle" followed by its network id.
uint32_t VehicleIdOf(std::string_view key) {
  const std::string_view prefix = VehiclesManager::VEHICLE_ID_PREFIX;
  // A key without the prefix and one with an unreadable number both give 0, which ClientKillLogics
  // reads as no vehicle. "Vehicle12" gives 12.
  if (!StringUtil::StartsWith(key, prefix)) return 0;
  return NumberText::ParseUInt(key.substr(prefix.size())).value_or(0);
}

// The soldier a damage lands on: a player or a bot.
struct Target {
  // The player wins when both are set. Call exists() before the other methods: with neither set
  // they would go through a null bot.
  PlayerControl* player = nullptr;
  NpcControl* npc = nullptr;

  bool exists() const { return player || npc; }
  int health() const { return player ? player->Health() : npc->health; }
  void SetHealth(int value) const {
    if (player)
      player->SetHealth(value);
    else
      npc->health = value;
  }
  const std::string& team() const { return player ? player->team : npc->team; }
  const Object& object() const { return player ? player->gameObject() : npc->gameObject(); }
  // Score entries name a player by its display name and any bot as "BOT".
  std::string scoreName() const { return player ? player->_playerID : std::string(BOT_NAME); }
};

void VehicleHit(PlayerControl* issuer, NpcControl* issuerBot, VehicleControl& vehicle, int damageType, int damage) {
  // A hit without an issuer has no team, so the friendly-fire rule never spares the vehicle from
  // it.
  const bool sameTeam = (issuer || issuerBot) && vehicle.GetVehicleTeam() == (issuer ? issuer->team : issuerBot->team);
  // A vehicle already below 1 takes no more hits, so its destruction is credited once.
  if (vehicle.health < 1 || (sameTeam && !FriendlyFire())) return;
  // Health is not held at 0. How far it falls below decides further down whether the crew is lost.
  vehicle.health -= damage;
  if (PlayerControl* driver = vehicle.myDriver.get()) {
    if (issuer) driver->GotHitFrom(&issuer->gameObject());
    if (issuerBot) driver->GotHitFrom(&issuerBot->gameObject());
    if (PlayerVehicle* seat = driver->GetPlayerVehicle()) seat->InterruptRepair();
  }
  // Bots earn nothing from vehicles.
  if (!issuer) return;

  std::string_view entry = "VEHICLE HIT";
  int points = damage;
  if (vehicle.health < 1) {
    ++issuer->killRate;
    // Destroying a vehicle of one's own team still raises the kill rate, but also adds a team-kill
    // warning and earns no score entry.
    if (sameTeam) ++issuer->teamKillWarn;
    // Only a hit that blows the vehicle up takes its crew with it.
    if (const auto* seats = vehicle.GetVehicleSeats(); seats && vehicle.health <= GameUtility::VEHICLE_EXPLOSION_DAMAGE)
      for (const VehicleControl::VehicleSeat& seat : *seats) {
        // The loop only does the bookkeeping for each occupied seat: kill count, team score and
        // feed line. It does not touch the occupants' health or their death counts.
        const Object* occupant = seat.player ? &seat.player->gameObject()
                                 : seat.npc  ? &seat.npc->gameObject()
                                             : nullptr;
        if (!occupant) continue;
        if (sameTeam) {
          // A lost team-mate costs the issuer a kill and gives the team no score.
          --issuer->killCount;
        } else {
          ++issuer->killCount;
          ScoreFor(issuer->team);
        }
        KillLine(issuer->gameObject(), *occupant, damageType, 0, false);
      }
    entry = "VEHICLE DESTROY";
    // The destroy points replace the hit points, they are not added. A hit of 20 that leaves the
    // vehicle alive earns 20; the same hit as the last one earns 250.
    points = PlayerServerUtility::VEHICLE_DESTROY_POINTS;
  }
  if (!sameTeam && IsLocal(issuer)) QueueScore(issuer->_playerID, entry, points);
  if (IsLocal(issuer)) issuer->HitMarker(false);
}

// The damage of an issuer on a soldier, unless it is a team-mate without friendly fire or
// dead already. The soldier remembers who hit it.
bool Hurt(const Target& target, bool sameTeam, int damage, Object& issuer) {
  // False means that nothing changed, and callers must then credit nothing. Since the dead are
  // turned away before the subtraction, a death is counted once: at health 10 a hit of 30 leaves
  // -20, and the next hit returns here.
  if ((sameTeam && !FriendlyFire()) || target.health() < 1) return false;
  target.SetHealth(target.health() - damage);
  // A player is told which object hit it, a bot only the position the hit came from.
  if (target.player)
    target.player->GotHitFrom(&issuer);
  else
    target.npc->GotHitFrom(issuer.transform().position());
  return true;
}

void PlayerHit(PlayerControl& issuer, const Target& target, int damageType, int weaponId, int damage, bool headshot) {
  // A player who hits itself is its own team-mate here: without friendly fire it takes no damage,
  // and with it a suicide lowers its kill count.
  const bool sameTeam = target.team() == issuer.team;
  if (!Hurt(target, sameTeam, damage, issuer.gameObject())) return;
  // Hurt has let only living targets through, so health below 1 now means that this very hit
  // killed.
  const bool killed = target.health() < 1;
  if (killed) {
    ++issuer.killRate;
    if (sameTeam) {
      --issuer.killCount;
      ++issuer.teamKillWarn;
    } else {
      ++issuer.killCount;
    }
    // The death counts whichever side the killer is on; only the team score below depends on it.
    if (target.player) ++target.player->deathCount;
    if (!sameTeam) {
      ScoreFor(issuer.team);
      if (IsLocal(&issuer)) {
        QueueScore(target.scoreName(), "KILL", PlayerServerUtility::KILL_POINTS);
        if (headshot) QueueScore(target.scoreName(), "HEADSHOT", PlayerServerUtility::HEADSHOT_POINTS);
        // The distance is cut to whole metres and doubles as the points: 120.7 m earns 120, while
        // 49.9 m becomes 49 and earns nothing.
        const auto metres = static_cast<int>(
            Vector3::Distance(target.object().transform().position(), issuer.transform().position()));
        // The damage type is tested along with the weapon, so that an explosion carrying the same
        // weapon id does not count as a marksman's shot.
        if (damageType == static_cast<int>(DamageType::bullet) && weaponId == MARKSMAN_WEAPON &&
            metres >= PlayerServerUtility::MARKSMAN_DISTANCE)
          QueueScore(BOT_NAME, "MARKSMAN", metres);
      }
    }
    KillLine(issuer.gameObject(), target.object(), damageType, weaponId, headshot);
  } else if (IsLocal(&issuer) && !sameTeam) {
    QueueScore(target.scoreName(), "HIT", damage);
  }
  // The marker shows for team-mates hurt under friendly fire too; its headshot form is kept for a
  // headshot that kills.
  if (IsLocal(&issuer)) issuer.HitMarker(headshot && killed);
}

void BotHit(NpcControl& issuer, const Target& target, int damageType, int weaponId, int damage, bool headshot) {
  const bool sameTeam = target.team() == issuer.team;
  // Hurt must stay on the left, as it applies the damage. A target that survives ends the method,
  // so everything below is about a kill.
  if (!Hurt(target, sameTeam, damage, issuer.gameObject()) || target.health() >= 1) return;
  // Unlike a player, a bot gains a kill even for a team-mate and gets no warning. Its kills reach
  // the feed only when the victim is a player.
  ++issuer.kills;
  Log::Info("[PlayerServerUtility] " + issuer.gameObject().name + " killed " + target.object().name + ".");
  if (target.player) ++target.player->deathCount;
  if (!sameTeam) ScoreFor(issuer.team);
  if (target.player) KillLine(issuer.gameObject(), target.object(), damageType, weaponId, headshot);
}

// Drowning, falls and the like, and a vehicle's own explosion: damage without credit.
void UnissuedHit(const Target& target, int damageType, int damage) {
  // Other types need an issuer. When an explosion's issuer id matches neither a player nor a bot
  // on this copy, its soldiers are unharmed unless the type is vehicleExplosion; vehicles do not
  // pass through here and still take damage.
  if (damageType != static_cast<int>(DamageType::accident) &&
      damageType != static_cast<int>(DamageType::vehicleExplosion))
    return;
  if (target.health() < 1) return;
  target.SetHealth(target.health() - damage);
  if (target.player) {
    target.player->GotHitFrom(nullptr);
    // The early return above has ruled out the dead, so this counts a death once.
    if (target.player->Health() < 1) ++target.player->deathCount;
  } else {
    target.npc->GotHitFrom(Vector3::zero);
  }
}

void Explosion(DamageType type, int weaponId, uint32_t issuerId, const std::string& data) {
  // Data without a line break is dropped silently, before any parsing; only data that has one can
  // cause the warning below.
  if (data.find('\n') == std::string::npos) return;
  const std::optional<ExplosionPayload> payload = ExplosionPayload::Read(data);
  if (!payload) {
    Log::Warning("[PlayerServerUtility] an explosion without a usable position was refused: \"" +
                 StringUtil::Utf8Truncate(data.substr(0, data.find('\n')), 80) + "\"");
    return;
  }
  // Unreadable lines do not void the explosion: the readable ones still deal their damage.
  if (payload->skippedLines > 0)
    Log::Warning("[PlayerServerUtility] skipped " + std::to_string(payload->skippedLines) +
                 " unreadable lines of an explosion's damage list");

  // The one id is looked up among players and bots alike. If both were found, ClientKillLogics
  // would credit the player.
  PlayerControl* issuer = PlayersManager::GetPlayerById(issuerId);
  NpcControl* issuerBot = NpcManager::GetNpcById(issuerId);
  const int typeValue = static_cast<int>(type);
  for (const ExplosionPayload::Line& line : payload->lines) {
    // A negative amount would raise health, since damage is subtracted.
    if (line.damage <= 0) continue;
    // The cap applies before the match's damage factor. A line of 400 is cut to 150, and a factor
    // of 2 then makes it 300.
    const int soldierDamage = std::min(line.damage, PlayerServerUtility::MAX_SOLDIER_EXPLOSION_DAMAGE);
    if (StringUtil::Contains(line.key, PlayersManager::PLAYER_ID_PREFIX))
      if (PlayerControl* player = PlayersManager::GetPlayer(line.key))
        PlayerServerUtility::ClientKillLogics(issuer, issuerBot, player, nullptr, typeValue, weaponId, soldierDamage,
                                              false, 0);
    if (StringUtil::Contains(line.key, NpcManager::NPC_ID_PREFIX))
      if (NpcControl* npc = NpcManager::GetNpc(line.key))
        PlayerServerUtility::ClientKillLogics(issuer, issuerBot, nullptr, npc, typeValue, weaponId, soldierDamage,
                                              false, 0);
    // The registry lookup guards the call, and the key's number then names the vehicle. Vehicles
    // have their own, lower cap, so the line's raw damage is capped anew.
    if (StringUtil::Contains(line.key, VehiclesManager::VEHICLE_ID_PREFIX))
      if (VehiclesManager::GetVehicleByString(line.key))
        PlayerServerUtility::ClientKillLogics(issuer, issuerBot, nullptr, nullptr, typeValue, weaponId,
                                              std::min(line.damage, PlayerServerUtility::MAX_VEHICLE_EXPLOSION_DAMAGE),
                                              false, VehicleIdOf(line.key));
  }

  const Vector3 position = payload->position;
  const int radius = GameUtility::GetDamageRadius(type);
  // The blast, the crater and the record follow even when the damage list hit nobody. The blast
  // uses the damage radius; the crater has its own.
  if (GameManager* match = GameManager::Instance)
    match->StartRoutine(GameUtility::CreateExplosion(type, position, static_cast<float>(radius)));
  if (TerrainManager* terrain = TerrainManager::Instance)
    terrain->DeformTerrain(position, Vector3::up, 1.f, static_cast<float>(GameManager::CraterRadius(type)), true,
                           true);
  if (GameManager* match = GameManager::Instance) match->AppendExplosionRecord(type, position);
}
}  // namespace

int PlayerServerUtility::ScaledDamage(int damage, int factor) {
  // The product is formed in 64 bits and then clamped: 2000000000 times 2 would overflow an int
  // and becomes 2147483647.
  const int64_t scaled = static_cast<int64_t>(damage) * static_cast<int64_t>(factor);
  return static_cast<int>(std::clamp<int64_t>(scaled, INT_MIN, INT_MAX));
}

void PlayerServerUtility::ClientKillLogics(PlayerControl* _issuedPlayer, NpcControl* _issuedNPC,
                                           PlayerControl* _targetPlayer, NpcControl* _targetNPC, int _dmgType,
                                           int _weaponID, int _dmg, bool _headshot, uint32_t _vehID) {
  // The factor is applied here and nowhere after, so callers must pass unscaled damage.
  const int damage = ScaledDamage(_dmg, DamageFactor());
  // A vehicle id takes precedence over any soldier given, and an id that matches no vehicle ends
  // the call without harm.
  if (_vehID != 0) {
    if (VehicleControl* vehicle = VehiclesManager::GetVehicle(_vehID))
      VehicleHit(_issuedPlayer, _issuedNPC, *vehicle, _dmgType, damage);
    return;
  }
  const Target target{_targetPlayer, _targetPlayer ? nullptr : _targetNPC};
  if (!target.exists()) return;
  if (_issuedPlayer)
    PlayerHit(*_issuedPlayer, target, _dmgType, _weaponID, damage, _headshot);
  else if (_issuedNPC)
    BotHit(*_issuedNPC, target, _dmgType, _weaponID, damage, _headshot);
  else
    UnissuedHit(target, _dmgType, damage);
}

void PlayerServerUtility::HandleDamageRPC(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _owner,
                                          uint32_t _target, uint8_t _isNPC, const std::string& _data) {
  const auto type = static_cast<DamageType>(_dmgType);
  if (GameUtility::IsExplosion(type)) {
    // For explosions the issuer is read from the target field; the owner and the damage byte go
    // unused, as the amounts stand in the text.
    Explosion(type, _weaponID, _target, _data);
    return;
  }
  if (type == DamageType::bullet) {
    // The flag picks the registry, so a bullet lands on a player or on a bot, never on both.
    PlayerControl* target = _isNPC == 1 ? nullptr : PlayersManager::GetPlayerById(_target);
    NpcControl* targetBot = _isNPC == 1 ? NpcManager::GetNpcById(_target) : nullptr;
    // The data "1" marks a headshot. A bullet whose owner is neither a known player nor a known
    // bot goes on without an issuer and then does nothing.
    if (target || targetBot)
      ClientKillLogics(PlayersManager::GetPlayerById(_owner), NpcManager::GetNpcById(_owner), target, targetBot,
                       _dmgType, _weaponID, _dmg, _data == "1", 0);
    return;
  }
  if (type == DamageType::accident) {
    PlayerControl* victim = PlayersManager::GetPlayerById(_target);
    // No issuer is passed, so nobody is credited. Both registries are searched, and when neither
    // knows the target the call returns without effect.
    ClientKillLogics(nullptr, nullptr, victim, NpcManager::GetNpcById(_target), _dmgType, _weaponID, _dmg, false, 0);
    // An accident names its death, again for a player who was dead already.
    if (GameManager* match = GameManager::Instance; match && victim && !_data.empty() && victim->Health() <= 0)
      match->CreateChat(victim, GameUtility::GetTheMessage(victim->_playerID, _data));
  }
  // Artillery and nukes are accepted and change nothing.
}
