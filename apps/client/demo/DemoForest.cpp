/*
 * Submits many copies of one mesh each frame, by one of two paths. The indirect path draws from
 * buffers and bounds that Start fills once, so the mesh, material, matrices and flag must be set
 * before it runs, and later changes to the matrices do not show. The other path reads the matrices
 * anew each frame.
 */
#include "apps/client/demo/DemoForest.h"

#include <cstdint>

#include "engine/render/ComputeBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

void DemoForest::Start() {
  if (!indirect || !mesh || !material) return;
  auto instances =
      std::make_shared<ComputeBuffer>(static_cast<int>(matrices.size()), static_cast<int>(sizeof(Matrix4x4)));
  instances->SetData(matrices);
  material->SetBuffer("_Instances", instances);
  // Indirect arguments in their fixed order: index count, instance count, first index, base
  // vertex, first instance.
  const uint32_t words[5] = {static_cast<uint32_t>(mesh->GetIndexCount(0)), static_cast<uint32_t>(matrices.size()), 0,
                             0, 0};
  args_ = std::make_shared<ComputeBuffer>(1, static_cast<int>(sizeof words), ComputeBufferType::IndirectArguments);
  args_->SetData(std::span<const uint32_t>(words));
  // Seeded from the first instance, so the box does not stretch to the origin; it covers positions
  // only, hence the margin added at the end.
  bounds_ = Bounds(matrices.empty() ? Vector3::zero : matrices.front().GetPosition(), Vector3::zero);
  for (const Matrix4x4& m : matrices) bounds_.Encapsulate(m.GetPosition());
  bounds_.Expand(2.f);
}

void DemoForest::Update() {
  if (!mesh || !material) return;
  if (indirect)
    Graphics::DrawMeshInstancedIndirect(mesh, 0, material, bounds_, args_);
  else
    Graphics::DrawMeshInstanced(mesh, 0, material, matrices);
}
