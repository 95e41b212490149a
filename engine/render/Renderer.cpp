/*
 * Manages a renderer's material slots, its world bounds and its place in the render system.
 * materials_ and owned_ run in parallel, one flag per slot, and each setter must keep them the
 * same length. A false flag means the material may be shared, so OwnCopy duplicates it before
 * handing it out for changes.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
    return;
  }
  materials_.front() = std::move(material);
  // The new material may be in use elsewhere, so the next material() call must copy it again.
  owned_.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
  // An empty slot gives nullptr and stays unowned, so a material put there later is still copied.
  if (!materials_[slot] || owned_[slot]) return materials_[slot];
  auto copy = std::make_shared<Material>(*materials_[slot]);
  copy->name += " (Instance)";
  materials_[slot] = copy;
  owned_[slot] = true;
  return copy;
}

std::shared_ptr<Material> Renderer::material() { return materials_.empty() ? nullptr : OwnCopy(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
  // Returns the list by value: editing a material affects this renderer, but replacing an entry
  // does not.
  return materials_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  // SetSharedMaterial has just ensured a first slot and cleared its flag, so this must come after
  // it.
  owned_.front() = true;
}

Bounds Renderer::localBounds() const {
  const std::shared_ptr<Mesh> mesh = renderedMesh();
  return mesh ? mesh->bounds() : Bounds();
}

const Transform& Renderer::boundsTransform() const { return transform(); }

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const Matrix4x4 toWorld = boundsTransform().localToWorldMatrix();
  // Starts as a point at the transformed centre, so the world origin is not drawn into the box.
  Bounds world(toWorld.MultiplyPoint3x4(local.center), Vector3::zero);
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks the side on one axis: 5 is binary 101, giving (1, -1,
    // 1).
    const Vector3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
    world.Encapsulate(toWorld.MultiplyPoint3x4(local.center + Vector3::Scale(local.extents, sign)));
  }
  return world;
}

void Renderer::OnEnable() { RenderSystem::Current().Add(*this); }

void Renderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Find()) system->Remove(*this);
}
