#pragma once
#include <memory>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/InstancedDraw.h"

class Camera;
class ComputeBuffer;
class Material;
class Mesh;
class RenderTexture;

// Draws asked for outside renderers. Instanced draws are kept for this frame's render and
// then dropped, so they are asked for again every frame they should show.
struct Graphics {
  // The first `count` matrices (all of them for -1); a draw without a mesh, a material or
  // an instance is dropped.
  static void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMeshIndex, std::shared_ptr<Material> material,
                                std::span<const Matrix4x4> matrices, int count = -1,
                                ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                int layer = 0, Camera* camera = nullptr,
                                LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes);
  // The instance count and index range come from `argsBuffer` at `argsOffset` bytes when
  // the draw is made; `bounds` is where the instances can be, for culling.
  static void DrawMeshInstancedIndirect(std::shared_ptr<Mesh> mesh, int subMeshIndex,
                                        std::shared_ptr<Material> material, const Bounds& bounds,
                                        std::shared_ptr<ComputeBuffer> argsBuffer, int argsOffset = 0,
                                        ShadowCastingMode castShadows = ShadowCastingMode::On,
                                        bool receiveShadows = true, int layer = 0, Camera* camera = nullptr,
                                        LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes);
  // Draws `source` into `destination` (the screen for nullptr) through the material, or
  // copies it without one; pass -1 runs every pass.
  static void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                   const std::shared_ptr<Material>& material = nullptr, int pass = -1);
};
