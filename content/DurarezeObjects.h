#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/DurarezePlan.h"
#include "content/MapGround.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

// One object of the map as the generator places it, before it is named: positions, angles
// and scales already rounded to what the map text keeps.
struct PlacedObject {
  std::string templateName;
  Vector3 position;
  // Euler angles in degrees, each in [0, 360).
  Vector3 rotation;
  Vector3 scale = Vector3::one;
  std::optional<std::string> command;
};

// The placed objects of "Durareze": the hand-set farms and yards, the village along its two
// streets, the bases' defences, the hedged fields, the woods and the bots' paths, each set on
// the ground as the terrain mesh has it.
struct DurarezeObjects {
  // The ground an object covers, as half sizes along its own x and z before scaling; how far
  // others keep from it; how the thumbnail draws it. Zero sizes: not drawn, never in the way.
  struct Footprint {
    float halfWidth = 0.f;
    float halfDepth = 0.f;
    float spacing = 0.f;
    bool round = false;
    Color mapColor;
  };
  static Footprint FootprintOf(std::string_view templateName);

  static std::vector<PlacedObject> Place(const DurarezePlan& plan, const MapGround& ground);
};
