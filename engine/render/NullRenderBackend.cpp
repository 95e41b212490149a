/*
 * Walks a frame as a drawing backend would, but only updates counters. Render overwrites the
 * LastFrame values, while framesRendered keeps growing. Effects still run, and the blits they make
 * come back through Blit into blits_, which Render then publishes.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

#include "engine/render/ImageEffect.h"
#include "engine/render/InstancedDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

void NullRenderBackend::Render(const RenderFrame& frame) {
  ++framesRendered;
  camerasLastFrame = static_cast<int>(frame.views.size());
  drawCallsLastFrame = instancedDrawsLastFrame = instancesLastFrame = 0;
  for (const CameraView& view : frame.views) {
    for (Renderer* renderer : view.renderers) {
      // Relies on the frame listing only renderers that have a mesh, as RenderSystem::BuildView
      // ensures.
      const int subMeshes = renderer->renderedMesh()->subMeshCount();
      const auto& materials = renderer->sharedMaterials();
      // The shorter list decides: 3 sub-meshes with 2 materials count 2 draws at most.
      const int slots = std::min(subMeshes, static_cast<int>(materials.size()));
      for (int i = 0; i < slots; ++i)
        if (materials[i]) ++drawCallsLastFrame;
    }
    for (const InstancedDraw* draw : view.instancedDraws) {
      ++instancedDrawsLastFrame;
      instancesLastFrame += draw->instanceCount();
    }
    for (ImageEffect* effect : view.imageEffects) effect->OnRenderImage(nullptr, nullptr);
  }
  // Read after the effects have run so that their blits are included, then zeroed for the next
  // frame.
  blitsLastFrame = blits_;
  blits_ = 0;
  lightsLastFrame = static_cast<int>(frame.lights.size());
  projectorsLastFrame = static_cast<int>(frame.projectors.size());
  outlinesLastFrame = static_cast<int>(frame.outlines.size());
}

void NullRenderBackend::Blit(const std::shared_ptr<RenderTexture>&, const std::shared_ptr<RenderTexture>&,
                             const std::shared_ptr<Material>&, int) {
  ++blits_;
}
