#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "match/SharedTypes.h"

// One line of the player table that the host sends a joiner: ten fields joined by "*",
// ended by a line feed.
struct PlayerTableEntry {
  // The player object's name, its entity key ("Player" + network id).
  std::string name;
  std::string _playerID;
  bool ready = false;
  int health = 100;
  int killCount = 0;
  int deathCount = 0;
  std::string team = "Lobby";
  ClassRole myClass = ClassRole::assault;
  uint32_t currentVehicleId = 0;
  int currentVehicleSeat = 0;
};

struct PlayerTable {
  // One line per entry in the given order. Display names are written cleaned, as every other
  // copy shows them, so that no name can break the separators.
  static std::string Write(std::span<const PlayerTableEntry> entries);

  struct ReadResult {
    // The entries read, in text order, up to the first bad line.
    std::vector<PlayerTableEntry> entries;
    // False when a line had fewer than ten fields, a number that did not parse or an
    // unknown class; the lines after it were not read.
    bool whole = true;
  };
  // Lines shorter than two characters are skipped.
  static ReadResult Read(std::string_view text);
};
