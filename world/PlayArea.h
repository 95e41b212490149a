#pragma once
#include <optional>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

// The play area and what follows from it, as plain functions: the box around the team
// bases and flags (or, in a team match, around the terrain), the outline projected onto it,
// the outline's fade and the scene camera's pose over it.
struct PlayArea {
  // Each side of a conquest box lies this far beyond the outermost base or flag.
  static constexpr float CONQUEST_MARGIN = 50.f;
  // A team match's box: 120 m per unit of terrain scale either side, 125 m up and down.
  static constexpr float TEAM_MATCH_HALF_WIDTH = 120.f;
  static constexpr float TEAM_MATCH_HALF_HEIGHT = 125.f;
  // The outline is drawn only while its far plane is beyond this.
  static constexpr float OUTLINE_VISIBLE_FAR = 32.f;

  struct Terrain {
    Vector3 position;
    Vector3 scale;
  };

  // With flags: the box around both bases and every flag, 50 m wider on every side. Without
  // flags: the team-match box around the terrain; a map without a terrain gets it around
  // the origin at the default terrain size rather than an empty box.
  static Bounds PlayBounds(Vector3 redBase, Vector3 blueBase, std::span<const Vector3> flags,
                           std::optional<Terrain> terrain, float defaultTerrainSize);

  struct Outline {
    Vector3 position;
    float aspectRatio = 1.f;
    float orthographicSize = 0.f;
    float farClipPlane = 0.f;
  };
  // Over the box's top centre, as wide and deep as the box, reaching 4 half-heights down.
  static Outline OutlineOf(const Bounds& bounds);
  // The far plane's step toward 0 in `unscaledDeltaTime` seconds.
  static float FadeOutline(float farClipPlane, float unscaledDeltaTime);

  struct CameraPose {
    Vector3 position;
    Vector3 eulerAngles;
  };
  // Back along -x and up by the box's diagonal, looking at its centre and tipped further
  // down by 0.005 degrees per metre of depth.
  static CameraPose SceneCameraPose(const Bounds& bounds);
};
