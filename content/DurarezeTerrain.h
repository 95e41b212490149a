#pragma once
#include "content/DurarezePlan.h"
#include "world/MapPicture.h"

// The ground of "Durareze" drawn from its plan: the ridges, the valley and the rim as heights,
// and the fields, woods, pads and hard roads as colours. Pixel (column, row) is the ground
// point of terrain vertex (column, row).
struct DurarezeTerrain {
  // Grey luminances: the height before the terrain's scale.
  static MapPicture HeightMap(const DurarezePlan& plan);
  // Green grass, red ploughland, blue hard ground and black rock, blended.
  static MapPicture ColorMap(const DurarezePlan& plan);
};
