#pragma once
#include <optional>

#include "engine/core/Vector3.h"

// What the client's views of a hosted match stage once the map stands.

// The map's ground under a point, once the terrain has its collision; none before or off
// the map.
std::optional<Vector3> GroundUnder(Vector3 point);

// Puts the match's scene camera at `eye` looking at `target` (with `fieldOfView` when given)
// and makes that its home pose, which a soldier out of play watches from.
void StandSceneCamera(Vector3 eye, Vector3 target, std::optional<float> fieldOfView = std::nullopt);
