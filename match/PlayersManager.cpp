/*
 * Keeps players findable by key: RegisterPlayer builds it from the bare id ("7" gives "Player7"),
 * while GetPlayer and UnregisterPlayer expect the full key.
 */
#include "match/PlayersManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "soldier/PlayerControl.h"

bool PlayersManager::RegisterPlayer(std::string_view networkId, PlayerControl* player) {
  const std::string key = std::string(PLAYER_ID_PREFIX) + std::string(networkId);
  if (!players.Add(key, player)) {
    Log::Error("[PlayersManager] " + key + " is already registered");
    return false;
  }
  // Renamed only after the add succeeded, so a refused object keeps its name.
  player->gameObject().name = key;
  return true;
}

PlayerControl* PlayersManager::GetPlayer(std::string_view key) { return players.Get(key); }

PlayerControl* PlayersManager::GetPlayerById(uint32_t networkId) { return players.Get(KeyOf(networkId)); }

void PlayersManager::UnregisterPlayer(std::string_view key) { players.Remove(key); }
