#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Camera;
class Renderer;

// One detail level: shown while the object's height on screen, as a fraction of the
// screen's, is at least `screenRelativeTransitionHeight`.
struct LOD {
  float screenRelativeTransitionHeight = 0.f;
  std::vector<Ref<Renderer>> renderers;
};

// Detail levels of an object, most detailed first; each camera shows the renderers of one
// level at most and hides those of the others.
class LODGroup : public Component {
 public:
  // World size of the object, times the largest axis of the object's scale.
  float size = 1.f;
  Vector3 localReferencePoint = Vector3::zero;

  const std::vector<LOD>& GetLODs() const { return lods_; }
  void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
  int lodCount() const { return static_cast<int>(lods_.size()); }
  // Shows that level whatever the distance; -1 lets distance choose again.
  void ForceLOD(int index) { forced_ = index; }

  // The level this camera shows, scaled by the quality settings' LOD bias; -1 when the
  // object is too small on screen for any.
  int ActiveLOD(const Camera& camera) const;
  // The renderer belongs to a level other than the one the camera shows.
  bool Hides(const Renderer& renderer, const Camera& camera) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<LOD> lods_;
  int forced_ = -1;
};
