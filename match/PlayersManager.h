#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "match/EntityRegistry.h"

class PlayerControl;

// The registry of player objects by entity key ("Player" + network id). Each copy adds
// itself when it starts and removes itself when disabled; the scene object takes the key
// as its name, so hits, seats, feeds and damage lists name players by it.
struct PlayersManager {
  static constexpr std::string_view PLAYER_ID_PREFIX = "Player";
  static inline thread_local EntityRegistry<PlayerControl> players;

  // False, with an error logged, when the key is taken: the earlier entry and name stay.
  static bool RegisterPlayer(std::string_view networkId, PlayerControl* player);
  static PlayerControl* GetPlayer(std::string_view key);
  static PlayerControl* GetPlayerById(uint32_t networkId);
  static void UnregisterPlayer(std::string_view key);
  static std::string KeyOf(uint32_t networkId) { return std::string(PLAYER_ID_PREFIX) + std::to_string(networkId); }
};
