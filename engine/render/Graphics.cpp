/*
 * Turns draw calls into InstancedDraw records and submits them to the current RenderSystem. The
 * direct form copies the caller's matrices, while the indirect form carries an argument buffer and
 * bounds instead. Blit makes no record and goes straight to the backend.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

void Graphics::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMeshIndex, std::shared_ptr<Material> material,
                                 std::span<const Matrix4x4> matrices, int count, ShadowCastingMode castShadows,
                                 bool receiveShadows, int layer, Camera* camera, LightProbeUsage lightProbeUsage) {
  // A negative count means all matrices, and a larger one is cut to what the span holds: of 10
  // matrices, -1 and 20 both draw 10, and 4 draws the first 4.
  const size_t n = count < 0 ? matrices.size() : std::min(matrices.size(), static_cast<size_t>(count));
  if (!mesh || !material || n == 0) return;
  InstancedDraw draw;
  draw.mesh = std::move(mesh);
  draw.subMeshIndex = subMeshIndex;
  draw.material = std::move(material);
  // The span does not own its matrices, so the copy lets the caller reuse or free them after the
  // call.
  draw.matrices.assign(matrices.begin(), matrices.begin() + n);
  draw.castShadows = castShadows;
  draw.receiveShadows = receiveShadows;
  draw.layer = layer;
  draw.camera = camera;
  draw.lightProbeUsage = lightProbeUsage;
  RenderSystem::Current().Submit(std::move(draw));
}

void Graphics::DrawMeshInstancedIndirect(std::shared_ptr<Mesh> mesh, int subMeshIndex,
                                         std::shared_ptr<Material> material, const Bounds& bounds,
                                         std::shared_ptr<ComputeBuffer> argsBuffer, int argsOffset,
                                         ShadowCastingMode castShadows, bool receiveShadows, int layer,
                                         Camera* camera, LightProbeUsage lightProbeUsage) {
  if (!mesh || !material || !argsBuffer) return;
  InstancedDraw draw;
  draw.mesh = std::move(mesh);
  draw.subMeshIndex = subMeshIndex;
  draw.material = std::move(material);
  draw.indirect = true;
  draw.bounds = bounds;
  // The buffer is shared, not copied, so the draw keeps it alive, and data written to it after
  // this call shows through the same object.
  draw.argsBuffer = std::move(argsBuffer);
  draw.argsOffset = argsOffset;
  draw.castShadows = castShadows;
  draw.receiveShadows = receiveShadows;
  draw.layer = layer;
  draw.camera = camera;
  draw.lightProbeUsage = lightProbeUsage;
  RenderSystem::Current().Submit(std::move(draw));
}

void Graphics::Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material, int pass) {
  RenderSystem::Current().backend().Blit(source, destination, material, pass);
}
