#pragma once
#include <vector>

#include "content/DurarezeObjects.h"
#include "content/DurarezePlan.h"
#include "content/MapGround.h"
#include "engine/image/Texture2D.h"
#include "world/MapPicture.h"

// The map's preview: a top-down picture of the middle 750 x 500 m (north up, east right), the
// ground painted from the colour map and shaded by its slopes, with the placed objects, the
// flags and the team bases drawn over it.
struct DurarezeThumbnail {
  static Texture2D Render(const DurarezePlan& plan, const MapPicture& colorMap, const MapGround& ground,
                          const std::vector<PlacedObject>& objects);
};
