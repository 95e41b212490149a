#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

// The official map "Durareze" as its designer laid it out. Ground points are Vector2 with x
// the world x (east) and y the world z (north), in metres from the map's centre.
//
// Two team bases sit 600 m apart on the west and east edges, each behind a ridge; five flags
// lie between them: a farm on each flank of each ridge and the village in the valley between
// the ridges. Four hard roads join them: the main road from base to base through the village,
// a road along the valley floor, and a northern and a southern loop through the flank flags.
// Woods fill the corners and the valley's ends; hedged fields cover the rest.
//
// The terrain, the placed objects and the thumbnail all read this one plan.
struct DurarezePlan {
  static constexpr float TERRAIN_SIZE = 3.f;
  static constexpr float TERRAIN_HEIGHT = 40.f;
  static constexpr float TERRAIN_LEVEL = 0.f;
  // Half the side of the terrain: 125 cells of 3 m.
  static constexpr float HALF_EXTENT = 375.f;

  // A place whose ground is levelled within its radius: a team base or a flag.
  struct Site {
    std::string_view name;
    Vector2 centre;
    // Which way it faces, in degrees about the vertical (0 north, 90 east).
    float yaw = 0.f;
    float padRadius = 25.f;
  };
  struct Road {
    std::vector<Vector2> points;
    float width = 6.f;
  };
  struct Wood {
    Vector2 centre;
    float radius = 50.f;
    std::string_view tree;
  };
  // A building, wall or prop set by hand around a flag.
  struct Fixture {
    std::string_view templateName;
    Vector2 position;
    float yaw = 0.f;
  };
  // The ground points a team's bots walk, from near its base towards the enemy's.
  struct Route {
    std::string_view team;
    std::vector<Vector2> waypoints;
  };

  // "Red" then "Blue".
  std::vector<Site> bases;
  // "A" to "E".
  std::vector<Site> flags;
  std::vector<Road> roads;
  Vector2 village;
  float villageRadius = 0.f;
  float squareRadius = 0.f;
  std::vector<Wood> woods;
  std::vector<Fixture> fixtures;
  std::vector<Route> routes;
  // Hedged fields: a grid of square fields of this side, its lines at `fieldOrigin` + k x side.
  float fieldSide = 60.f;
  float fieldOrigin = -345.f;

  static const DurarezePlan& Get();

  // Metres from the centre line of the nearest road, and that road's half width.
  struct RoadDistance {
    float distance = 1e9f;
    float halfWidth = 0.f;
  };
  RoadDistance NearestRoad(Vector2 point) const;
  // Inside a wood, a site's pad or the village, grown by `margin` metres.
  bool InWood(Vector2 point, float margin) const;
  bool OnPad(Vector2 point, float margin) const;
};
