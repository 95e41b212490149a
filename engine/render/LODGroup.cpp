/*
 * Picks one detail level per camera from the object's share of the screen height, and tells from
 * that level whether a renderer is hidden. Nothing is kept between calls.
 */
#include "engine/render/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

int LODGroup::ActiveLOD(const Camera& camera) const {
  // An index outside the levels falls through to the choice by size.
  if (forced_ >= 0 && forced_ < lodCount()) return forced_;
  const Vector3 scale = transform().lossyScale();
  const float worldSize =
      size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  float relativeHeight = 0.f;
  if (camera.orthographic) {
    relativeHeight = worldSize / (2.f * camera.orthographicSize);
  } else {
    const float distance = Vector3::Distance(transform().TransformPoint(localReferencePoint),
                                             camera.transform().position());
    const float halfView = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Size 2 at distance 10 under a 60 degree view gives 2 / (20 x 0.577), about 0.17.
    relativeHeight = distance > 0.f ? worldSize / (2.f * distance * halfView) : Mathf::Infinity;
  }
  relativeHeight *= QualitySettings::lodBias;
  // The first match wins, so thresholds must fall from level to level.
  for (int i = std::max(0, QualitySettings::maximumLODLevel); i < lodCount(); ++i)
    if (relativeHeight >= lods_[i].screenRelativeTransitionHeight) return i;
  return -1;
}

bool LODGroup::Hides(const Renderer& renderer, const Camera& camera) const {
  const int active = ActiveLOD(camera);
  bool listed = false;
  for (int i = 0; i < lodCount(); ++i)
    for (const Ref<Renderer>& r : lods_[i].renderers)
      if (r.get() == &renderer) {
        // A renderer listed in several levels stays visible if one of them is active.
        if (i == active) return false;
        listed = true;
      }
  return listed;
}

void LODGroup::OnEnable() { RenderSystem::Current().Add(*this); }

void LODGroup::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find()) system->Remove(*this);
}
