#pragma once
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/ShadowCastingMode.h"

class Material;
class Mesh;

// What draws a mesh with materials, one material per sub-mesh. Shared materials may be
// used by many renderers; `material()` gives this renderer a copy of its own first.
// Enabled renderers on active objects are drawn by every camera whose culling mask holds
// their object's layer.
class Renderer : public Component {
 public:
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material, copied on first use so that changes stay on this renderer;
  // nullptr without one.
  std::shared_ptr<Material> material();
  // Every material, each copied on first use.
  std::vector<std::shared_ptr<Material>> materials();
  // Makes the given material this renderer's own, as if copied already.
  void SetMaterial(std::shared_ptr<Material> material);

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

  // The mesh this renderer draws; nullptr when it has none.
  virtual std::shared_ptr<Mesh> renderedMesh() const = 0;
  // The mesh's bounds around this object in world space.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The box in the object's own space that bounds() places in the world.
  virtual Bounds localBounds() const;
  virtual const Transform& boundsTransform() const;

 private:
  std::shared_ptr<Material> OwnCopy(size_t slot);

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
};
