/*
 * Keeps the host's match supplied with bots and with tanks for them, and holds the lookup by which
 * every peer finds a bot from its key. Update drives the host's side: a countdown gates each
 * check, CheckNpcs adds at most one bot, and every fifth check FillVehicles seats bots and may
 * create one tank. Both spawning paths start from a map position, scatter it, then drop it to the
 * ground with Grounded. The registry and the bot limit are static, while the timers, the chosen
 * side and the bot template belong to the instance and matter only on the host.
 */
#include "bots_vehicles/NpcManager.h"

#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "frontend/GameSettings.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "match/TeamChoice.h"
#include "soldier/PlayerControl.h"
#include "world/MapManager.h"

namespace {
// The tank each side fields.
VehicleModel TankOf(std::string_view team) { return team == "Red" ? VehicleModel::jagdpanther : VehicleModel::shermanFirefly; }
// Index into the map's spawn points; any team other than "Red" gets 1.
int BaseOf(std::string_view team) { return team == "Red" ? 0 : 1; }

// What a ground ray from above a spot lands on: none when it lands on a soldier or a bot.
std::optional<Vector3> Grounded(Vector3 place, bool soldiersBlock) {
  RaycastHit hit;
  if (!Physics::Raycast(place + Vector3::up, Vector3::down, hit)) return place;
  // The tag is read from the root because the ray may strike a child collider, such as a limb,
  // that does not carry it.
  const Object& root = hit.transform ? hit.transform->root().gameObject() : hit.collider->gameObject();
  if (soldiersBlock && (root.tag == "Player" || root.tag == "RemotePlayer" || root.tag == "NPC")) return std::nullopt;
  return hit.point + Vector3::up * 0.1f;
}
}  // namespace

bool NpcManager::RegisterNpc(std::string_view networkId, NpcControl* npc) {
  const std::string key = std::string(NPC_ID_PREFIX) + std::string(networkId);
  if (!npcs.Add(key, npc)) {
    Log::Error("[NpcManager] " + key + " is already registered");
    return false;
  }
  // Renamed only after the key is accepted, so a refused bot never takes the name of the one
  // already registered. Id "42" gives "NPC42".
  npc->gameObject().name = key;
  return true;
}

NpcControl* NpcManager::GetNpc(std::string_view key) { return npcs.Get(key); }

NpcControl* NpcManager::GetNpcById(uint32_t networkId) { return npcs.Get(KeyOf(networkId)); }

void NpcManager::UnregisterNpc(std::string_view key) { npcs.Remove(key); }

void NpcManager::CountBots(TeamHeadcount& headcount) {
  npcs.ForEach([&](const NpcControl& bot) { headcount.CountBot(bot.team); });
}

void NpcManager::SendBotsTo(NetworkConnection& joiner) {
  npcs.ForEach([&](NpcControl& bot) { bot.SendStateTo(joiner); });
}

void NpcManager::SnapBotsToReceived() {
  npcs.ForEach([](NpcControl& bot) { bot.SnapToReceived(); });
}

std::string_view NpcManager::BalanceTeam(int red, int blue, std::string_view current) {
  if (red > blue) return "Blue";
  if (blue > red) return "Red";
  return current;
}

bool NpcManager::WantsBotTank(int remaining, size_t players) {
  // With 10 players 5 tanks are kept back, so a bot tank needs at least 6 remaining; with 0 or 1
  // players one is still kept.
  const int kept = std::clamp(static_cast<int>(players / 2), 1, 1024);
  return remaining - kept >= 1;
}

bool NpcManager::AreWeReady() const {
  const GameManager* match = GameManager::Instance;
  const PlayerControl* local = PlayerControl::Local;
  return match && Ready(match->setupMatch, match->waitTimer, local ? &local->team : nullptr);
}

void NpcManager::Awake() { Instance = this; }

void NpcManager::OnDestroy() {
  // A manager that has since taken over Instance must not be cleared by the older one's
  // destruction.
  if (Instance == this) Instance = nullptr;
}

void NpcManager::OnStartServer() {
  maxNpcs = MaxNpcsFrom(GameSettings::MaxNpc.Stored() ? std::optional(GameSettings::MaxNpc.Read()) : std::nullopt);
  // With no bots wanted the template is not looked up; Update stops on the same test.
  if (maxNpcs <= 0) return;
  if (const NetworkManager* session = NetworkManager::singleton)
    for (const Prefab& prefab : session->spawnPrefabs)
      if (prefab.name == NPC_TEMPLATE) NpcTrooper = prefab;
  if (GameSettings::NPCDifficulty.Stored()) botDifficulty = GameSettings::NPCDifficulty.Read();
  choosenTeam = Random::RangeInclusive(0, 1) == 0 ? "Red" : "Blue";
}

void NpcManager::Update() {
  if (!isServer() || maxNpcs <= 0) return;
  npcCheckTimer -= Time::deltaTime;
  if (npcCheckTimer >= 0.f) return;
  npcCheckTimer = NPC_CHECK_TIME;
  if (!AreWeReady()) return;
  // Counts only checks made while the match is ready, so vehicles are handled about every half
  // second of ready time.
  ++vehicleFillCount;
  CheckNpcs();
  if (vehicleFillCount % VEHICLE_FILL_TICKS == 0) FillVehicles();
}

void NpcManager::CheckNpcs() {
  if (!NetworkServer::active()) return;
  int red = 0, blue = 0;
  const auto count = [&](const std::string& team) { ++(team == "Red" ? red : blue); };
  npcs.ForEach([&](const NpcControl& bot) { count(bot.team); });
  PlayersManager::players.ForEach([&](const PlayerControl& player) { count(player.team); });
  // BalanceTeam may return a view of choosenTeam itself, so the result is copied to a new string
  // before the assignment.
  choosenTeam = std::string(BalanceTeam(red, blue, choosenTeam));
  // With a total of 32 and 4 players, bots are added until there are 28. This step only adds; a
  // surplus left when players join is not removed here.
  if (WantsBot(npcs.size(), maxNpcs, PlayersManager::players.size())) SpawnNpc(1, choosenTeam);
}

std::optional<Vector3> NpcManager::BotPlace(const std::string& team, Quaternion& rotation, RandomSource& random) const {
  const GameManager* match = GameManager::Instance;
  const MapManager* map = MapManager::Instance;
  if (!map) return std::nullopt;
  if (match && match->matchType == MatchType::conquest && !map->flags.empty()) {
    const float held = team == "Red" ? -1.f : team == "Blue" ? 1.f : 0.f;
    std::vector<const Object*> ours;
    // The exact comparison admits only flags filled fully to one side, -1 for Red and 1 for Blue;
    // a flag still changing hands does not count.
    for (const MapManager::Flag& flag : map->flags)
      if (held != 0.f && flag.flagFill == held && flag.flagTransform) ours.push_back(flag.flagTransform.get());
    if (!ours.empty()) {
      const Object& flag = *ours[static_cast<size_t>(random.Range(0, static_cast<int>(ours.size())))];
      rotation = flag.transform().rotation();
      const Vector3 place = flag.transform().position();
      // A flag at the origin is taken as having no position, and the bot falls back to the base
      // line, which also replaces the rotation.
      if (place.sqrMagnitude() >= 1e-10f) return place;
    }
  }
  const size_t side = static_cast<size_t>(BaseOf(team));
  const Transform* base = side < map->spawnPoints.size() ? map->spawnPoints[side].get() : nullptr;
  if (!base) return std::nullopt;
  const int k = random.RangeInclusive(-5, 5);
  rotation = base->rotation();
  return base->position() + base->right() * GameUtility::SpawnOffset(k, base->localScale().x);
}

void NpcManager::SpawnNpc(int count, const std::string& team) {
  RandomSource& random = Random::Source();
  for (int i = 0; i < count; ++i) {
    Quaternion rotation = Quaternion::identity;
    std::optional<Vector3> place = BotPlace(team, rotation, random);
    // Every failure in this loop gives up quietly; the next check tries again with a new random
    // place.
    if (!place || place->sqrMagnitude() < 1e-10f || !NpcTrooper.valid()) return;
    // Scattered by up to 5 units on each axis before the ground ray, so the height found belongs
    // to the final spot.
    place->x += 5.f * random.Range(-1.f, 1.f);
    place->z += 5.f * random.Range(-1.f, 1.f);
    const std::optional<Vector3> ground = Grounded(*place, true);
    if (!ground) return;
    Object* object = Object::Instantiate(NpcTrooper.name, *ground, rotation);
    NpcControl* bot = object ? object->GetComponent<NpcControl>() : nullptr;
    if (!bot) {
      if (object) Object::Destroy(object);
      return;
    }
    // Team and difficulty are set before the network spawn, so the bot already has them when it is
    // announced.
    bot->team = team;
    bot->difficulty = botDifficulty;
    if (!NetworkServer::Spawn(object)) {
      Object::Destroy(object);
      return;
    }
    Log::Info("[NpcManager] " + object->name + " joins " + team + ".");
  }
}

void NpcManager::FillVehicles() {
  RandomSource& random = Random::Source();
  for (VehicleControl* vehicle : VehiclesManager::vehicles.Values()) {
    if (vehicle->health < 50) continue;
    // One seat is drawn per pass; if it is taken, the vehicle waits for a later pass even when the
    // other is free.
    const int seat = random.RangeInclusive(0, 1);
    if (!vehicle->forNpc || !vehicle->IsEmptySeat(seat)) continue;
    for (NpcControl* bot : npcs.Values()) {
      if (bot->health < 50 || bot->imRetired || bot->currentVehicleId != 0 || TankOf(bot->team) != vehicle->vehicleModel)
        continue;
      // Setting the id at once keeps this bot from being picked again for another vehicle in the
      // same pass.
      bot->currentVehicleId = vehicle->netId();
      bot->currentVehicleSeat = seat;
      break;
    }
  }
  const std::string side = roundRobinVehTeam == 0 ? "Blue" : "Red";
  // Flipped before the early return below, so a side that cannot have a tank does not hold up the
  // other's turn.
  roundRobinVehTeam = 1 - roundRobinVehTeam;
  const GameManager* match = GameManager::Instance;
  // Dormant until the session can make the side's tanks.
  if (!match || !GameManager::HasVehicleTemplate(TankOf(side))) return;
  const NationID nation = side == "Red" ? NationID::GER : NationID::UK;
  if (WantsBotTank(match->RemainingVehicleCount(nation), PlayersManager::players.size())) SpawnNPCVehicles(side);
}

void NpcManager::SpawnNPCVehicles(const std::string& team) {
  GameManager* match = GameManager::Instance;
  const MapManager* map = MapManager::Instance;
  const size_t side = static_cast<size_t>(BaseOf(team));
  if (!match || !map || side >= map->spawnPoints.size() || !map->spawnPoints[side]) return;
  RandomSource& random = Random::Source();
  Vector3 place = GameUtility::GetSpawnPointPos(static_cast<int>(side), random);
  place.x += 5.f * random.Range(-1.f, 1.f);
  place.z += 5.f * random.Range(-1.f, 1.f);
  place = Grounded(place, false).value_or(place);
  // Starts 5 units above the grounded point: ground at height 10 gives 10.1 from Grounded, then
  // 15.1.
  match->SpawnVehicle(TankOf(team), place + Vector3::up * 5.f, map->spawnPoints[side]->eulerAngles(), true);
}
