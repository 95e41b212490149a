#pragma once
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/ShadowCastingMode.h"

class Camera;
class ComputeBuffer;
class Material;
class Mesh;

enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };

// One instanced draw asked for this frame: a sub-mesh drawn once per matrix, or, for an
// indirect draw, as many times as its argument buffer says when it is drawn.
struct InstancedDraw {
  std::shared_ptr<Mesh> mesh;
  int subMeshIndex = 0;
  std::shared_ptr<Material> material;
  std::vector<Matrix4x4> matrices;
  bool indirect = false;
  Bounds bounds;
  std::shared_ptr<ComputeBuffer> argsBuffer;
  // In bytes.
  int argsOffset = 0;
  ShadowCastingMode castShadows = ShadowCastingMode::On;
  bool receiveShadows = true;
  int layer = 0;
  // nullptr draws in every camera.
  Camera* camera = nullptr;
  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;

  // The matrices, or the second word of the indirect arguments (0 when unreadable).
  int instanceCount() const;
};
