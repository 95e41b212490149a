#pragma once
#include <string_view>

// The two tanks that the session spawns: "jagdpanther" for "Red" and "shermanFirefly" for
// "Blue", each with its seats, guns, colliders, shadow projector, repair sound source and
// low-poly model.
struct TankTemplates {
  static constexpr std::string_view JAGDPANTHER = "jagdpanther";
  static constexpr std::string_view SHERMAN_FIREFLY = "shermanFirefly";
};

void RegisterTankTemplates();
