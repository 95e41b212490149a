#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "match/EntityRegistry.h"

class NpcControl;

// The registry of bots by entity key ("NPC" + network id). Every copy of a bot adds itself
// when it starts and removes itself when disabled; the bot object takes the key as its
// name, so damage messages, feeds, the minimap and the seats name bots by it.
struct NpcManager {
  static constexpr std::string_view NPC_ID_PREFIX = "NPC";
  static inline thread_local EntityRegistry<NpcControl> npcs;

  // False, with an error logged, when the key is taken: the earlier entry and name stay.
  static bool RegisterNpc(std::string_view networkId, NpcControl* npc);
  static NpcControl* GetNpc(std::string_view key);
  static NpcControl* GetNpcById(uint32_t networkId);
  // An absent key changes nothing.
  static void UnregisterNpc(std::string_view key);
  static std::string KeyOf(uint32_t networkId) { return std::string(NPC_ID_PREFIX) + std::to_string(networkId); }
};
