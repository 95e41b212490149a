#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class Object;

// A seat's view: the orbiting camera outside, first person inside, or the gun sight.
enum class VehicleView { far = 0, interior = 1, scope = 2 };

// What the player object's spine calls in the soldier's other components: combat, the
// vehicle seat, movement and the transform copy. Each component sets its entries when it
// wakes on the same object; an empty entry is skipped, as a missing component would be.
struct PlayerCallOuts {
  // The owner's frame, in this order around the hub's own steps.
  // The owner's input moves and turns the soldier while it is in play.
  std::function<void()> controlPlayer;
  std::function<void()> interactionControl;
  std::function<void()> footStep;

  // The slow tick.
  std::function<void()> exposePlayers;
  std::function<bool()> isGrounded;

  // The last position the transform copy received from the owner.
  std::function<std::optional<Vector3>()> lastReceivedPosition;

};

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
