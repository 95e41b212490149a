/*
 * Computes a box first and derives the rest from it: PlayBounds gives the bounds that OutlineOf
 * and SceneCameraPose take, and FadeOutline shrinks the far plane that OutlineOf has set. No state
 * is kept between calls.
 */
#include "world/PlayArea.h"

#include <algorithm>

#include "engine/core/Quaternion.h"

namespace {
constexpr float CAMERA_BACK = -0.65f;
constexpr float CAMERA_UP = 0.55f;
constexpr float PITCH_PER_DEPTH = 0.005f;
constexpr float OUTLINE_FADE_RATE = 0.25f;
}  // namespace

Bounds PlayArea::PlayBounds(Vector3 redBase, Vector3 blueBase, std::span<const Vector3> flags,
                            std::optional<Terrain> terrain, float defaultTerrainSize) {
  // The box starts at a base and not at the origin, which would otherwise be drawn into every
  // conquest box.
  Bounds bounds(redBase, Vector3::zero);
  if (!flags.empty()) {
    bounds.Encapsulate(redBase);
    bounds.Encapsulate(blueBase);
    for (const Vector3& flag : flags) bounds.Encapsulate(flag);
    // Expand adds to the full size, half of it on each side, hence twice the margin.
    bounds.Expand(2.f * CONQUEST_MARGIN);
    return bounds;
  }
  const Terrain ground = terrain.value_or(Terrain{Vector3::zero, Vector3::one * defaultTerrainSize});
  bounds.center = ground.position;
  // Extents are half sizes: a terrain scale of 2 gives 240 either side, 480 across.
  bounds.extents = Vector3(TEAM_MATCH_HALF_WIDTH * ground.scale.x, TEAM_MATCH_HALF_HEIGHT,
                           TEAM_MATCH_HALF_WIDTH * ground.scale.z);
  return bounds;
}

PlayArea::Outline PlayArea::OutlineOf(const Bounds& bounds) {
  const Vector3 size = bounds.size();
  Outline outline;
  outline.position = bounds.center + Vector3(0.f, bounds.extents.y, 0.f);
  // A box without depth would divide by zero.
  outline.aspectRatio = size.z != 0.f ? size.x / size.z : 1.f;
  // An orthographic size is half the view's height, which here runs along z.
  outline.orthographicSize = bounds.extents.z;
  outline.farClipPlane = 4.f * bounds.extents.y;
  return outline;
}

float PlayArea::FadeOutline(float farClipPlane, float unscaledDeltaTime) {
  // Takes off a share of what is left: in a step of one second 500 becomes 375. The cap makes a
  // step of 4 seconds or more end at 0 instead of going negative.
  return farClipPlane - farClipPlane * std::min(1.f, unscaledDeltaTime * OUTLINE_FADE_RATE);
}

PlayArea::CameraPose PlayArea::SceneCameraPose(const Bounds& bounds) {
  const float diagonal = bounds.size().magnitude();
  CameraPose pose;
  pose.position = bounds.center + Vector3(CAMERA_BACK * diagonal, CAMERA_UP * diagonal, 0.f);
  Vector3 angles = Quaternion::LookRotation(bounds.center - pose.position).eulerAngles();
  // A larger x angle tips the view down.
  angles.x += bounds.size().z * PITCH_PER_DEPTH;
  pose.eulerAngles = angles;
  return pose;
}
