#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class Transform;

// A mesh bent by bones. The pose comes from the animator; this model holds the mesh, the
// bones in the mesh's order and where the bounds are measured from.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  std::shared_ptr<Mesh> renderedMesh() const override { return mesh_; }

  // Destroyed bones read as nullptr.
  std::vector<Transform*> bones() const;
  void SetBones(const std::vector<Transform*>& bones);
  Transform* rootBone() const { return rootBone_.get(); }
  void SetRootBone(Transform* bone) { rootBone_.Reset(bone); }

  bool updateWhenOffscreen = false;
  // A box in the root bone's space (the object's without one); unset uses the mesh's.
  void SetLocalBounds(const Bounds& bounds);

 protected:
  Bounds localBounds() const override;
  const Transform& boundsTransform() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
  bool hasLocalBounds_ = false;
  Bounds localBounds_;
};
