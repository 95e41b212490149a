/*
 * Supplies the box and the transform that Renderer::bounds() combines; both must refer to the same
 * space.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(bones_.size());
  // Keeps an entry for a destroyed bone, so the later ones still match the mesh's order.
  for (const Ref<Transform>& bone : bones_) out.push_back(bone.get());
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.assign(bones.begin(), bones.end());
}

void SkinnedMeshRenderer::SetLocalBounds(const Bounds& bounds) {
  localBounds_ = bounds;
  // The flag tells a box set on purpose from the default one, even if they are equal.
  hasLocalBounds_ = true;
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (hasLocalBounds_) return localBounds_;
  return mesh_ ? mesh_->bounds() : Bounds();
}

const Transform& SkinnedMeshRenderer::boundsTransform() const {
  const Transform* root = rootBone_.get();
  // Falls back to the object's own transform when the root bone is unset or destroyed.
  return root ? *root : transform();
}
