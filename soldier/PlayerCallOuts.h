#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/SharedTypes.h"

// A seat's view: the orbiting camera outside, first person inside, or the gun sight.
enum class VehicleView { far = 0, interior = 1, scope = 2 };

// The match-wide services the player object calls on its peer: the map build and the
// explosion replay of the match controller. Each provider sets its entry when it wakes on
// this peer and clears it when it goes; an empty entry is skipped.
struct MatchCallOuts {
  // The map's object lines and its height and colour pictures (JPEG bytes that decoded
  // within the picture size cap, or empty). The build reports "done-loading-map" through
  // the local player's server utility when the map stands.
  struct MapBuild {
    std::vector<std::string> objectList;
    std::vector<uint8_t> heightMap;
    std::vector<uint8_t> colorMap;
  };
  static inline thread_local std::function<void(MapBuild)> mapBuild;
  static inline thread_local std::function<void()> applyExplosionsRecord;
};
