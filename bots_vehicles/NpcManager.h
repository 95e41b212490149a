#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/EntityRegistry.h"

class NetworkConnection;
class NpcControl;
class RandomSource;
struct TeamHeadcount;

// The bot manager. On every peer, the registry of bots by entity key ("NPC" + network id):
// every copy of a bot adds itself when it starts and removes itself when disabled, and the
// bot object takes the key as its name, so damage messages, feeds, the minimap and the seats
// name bots by it. On the host, one networked component of the match scene keeps the field
// at "max bots" soldiers: a bot at a time for the smaller side, at a flag its side holds or
// on its base line, and crews for the tanks marked for bots.
class NpcManager : public NetworkBehaviour {
 public:
  static constexpr std::string_view NPC_ID_PREFIX = "NPC";
  static constexpr std::string_view NPC_TEMPLATE = "NPC-Trooper";
  static constexpr float NPC_CHECK_TIME = 0.1f;
  static constexpr int VEHICLE_FILL_TICKS = 5;
  static inline thread_local EntityRegistry<NpcControl> npcs;
  // Soldiers, players and bots together, that the host keeps on the field.
  static inline thread_local int maxNpcs = 32;
  static inline thread_local NpcManager* Instance = nullptr;

  int botDifficulty = 1;
  Prefab NpcTrooper;
  std::string choosenTeam = "Red";
  float npcCheckTimer = 0.f;
  int vehicleFillCount = 0;
  // The side of the next bot tank check: 0 "Blue", 1 "Red".
  int roundRobinVehTeam = 0;

  // False, with an error logged, when the key is taken: the earlier entry and name stay.
  static bool RegisterNpc(std::string_view networkId, NpcControl* npc);
  static NpcControl* GetNpc(std::string_view key);
  static NpcControl* GetNpcById(uint32_t networkId);
  // An absent key changes nothing.
  static void UnregisterNpc(std::string_view key);
  static std::string KeyOf(uint32_t networkId) { return std::string(NPC_ID_PREFIX) + std::to_string(networkId); }

  // The bots of each side, for a joiner's choice of side.
  static void CountBots(TeamHeadcount& headcount);
  // Host: catches a joining client up with every bot's state.
  static void SendBotsTo(NetworkConnection& joiner);
  // Client: every bot goes to where the host last had it.
  static void SnapBotsToReceived();

  // ---- rules ----
  // The stored "MaxNpc", 32 when absent.
  static int MaxNpcsFrom(std::optional<int> stored) { return stored.value_or(32); }
  // The side for the next bot: the smaller one; a tie keeps the last choice.
  static std::string_view BalanceTeam(int red, int blue, std::string_view current);
  // One more bot while the bots are fewer than the total less the players.
  static bool WantsBot(size_t bots, int total, size_t players) {
    return static_cast<long long>(bots) < static_cast<long long>(total) - static_cast<long long>(players);
  }
  // A match set up and past its wait, and a local player (if any) on a side.
  static bool Ready(bool setupMatch, float waitTimer, const std::string* localTeam) {
    return setupMatch && waitTimer == 0.f && (!localTeam || *localTeam != "Lobby");
  }
  // Tanks a side may create for bots: what the nation has left over half the players (at
  // least 1) kept for them.
  static bool WantsBotTank(int remaining, size_t players);

  bool AreWeReady() const;

  void OnStartServer() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CheckNpcs();
  void SpawnNpc(int count, const std::string& team);
  // Where a bot of `team` starts: a flag its side holds in conquest, else its base line.
  std::optional<Vector3> BotPlace(const std::string& team, Quaternion& rotation, RandomSource& random) const;
  void FillVehicles();
  void SpawnNPCVehicles(const std::string& team);
};
