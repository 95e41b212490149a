#pragma once
#include <string_view>

// The two tanks that the session spawns: "jagdpanther" for "Red" and "shermanFirefly" for
// "Blue", each with its seats and guns, colliders on a body that rides on ten driven wheels
// with their arms and tracks, the engine's and the tracks' sounds, the leak spots where it
// burns, a shadow projector, a repair sound source and a low-poly model.
struct TankTemplates {
  static constexpr std::string_view JAGDPANTHER = "jagdpanther";
  static constexpr std::string_view SHERMAN_FIREFLY = "shermanFirefly";
};

void RegisterTankTemplates();
