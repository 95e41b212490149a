#include "bots_vehicles/NpcManager.h"

#include "bots_vehicles/NpcControl.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

bool NpcManager::RegisterNpc(std::string_view networkId, NpcControl* npc) {
  const std::string key = std::string(NPC_ID_PREFIX) + std::string(networkId);
  if (!npcs.Add(key, npc)) {
    Log::Error("[NpcManager] " + key + " is already registered");
    return false;
  }
  npc->gameObject().name = key;
  return true;
}

NpcControl* NpcManager::GetNpc(std::string_view key) { return npcs.Get(key); }

NpcControl* NpcManager::GetNpcById(uint32_t networkId) { return npcs.Get(KeyOf(networkId)); }

void NpcManager::UnregisterNpc(std::string_view key) { npcs.Remove(key); }
