/*
 * Turns the registered components into a frame and passes it to the backend. OnRender sorts the
 * cameras and calls Render, which has BuildFrame make one view per camera before the backend sees
 * anything. The views hold raw pointers to components and into draws_, so both must stay put until
 * the backend returns. The instanced draws are cleared last.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

RenderSystem::RenderSystem() : backend_(RenderBackend::Make()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Current() { return Engine::Current().System<RenderSystem>(); }

// Unlike Current, this creates nothing, which lets components unregister while the engine is being
// torn down.
RenderSystem* RenderSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // A null argument selects the thread's default, so backend_ is never left empty by this call.
  backend_ = backend ? std::move(backend) : RenderBackend::Make();
}

bool RenderSystem::HiddenByLOD(const Renderer& renderer, const Camera& camera) const {
  // One group that hides the renderer is enough; a renderer that no group hides stays visible.
  return std::any_of(lodGroups_.begin(), lodGroups_.end(),
                     [&](const LODGroup* group) { return group->Hides(renderer, camera); });
}

CameraView RenderSystem::BuildView(Camera& camera) const {
  ++viewsBuilt_;
  CameraView view;
  view.camera = &camera;
  view.worldToCameraMatrix = camera.worldToCameraMatrix();
  view.projectionMatrix = camera.projectionMatrix();
  view.pixelWidth = camera.pixelWidth();
  view.pixelHeight = camera.pixelHeight();
  const LayerMask mask(camera.cullingMask);
  for (Renderer* renderer : renderers_) {
    if (!mask.Contains(renderer->gameObject().layer)) continue;
    // Shadows come from the bake, so a renderer that would only cast one draws nothing.
    if (renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    const std::shared_ptr<Mesh> mesh = renderer->renderedMesh();
    if (!mesh || mesh->vertexCount() == 0 || !renderer->sharedMaterial()) continue;
    // Comes last because it may scan every LOD group, while the earlier tests reject a renderer
    // cheaply.
    if (HiddenByLOD(*renderer, camera)) continue;
    view.renderers.push_back(renderer);
  }
  // A draw without a camera goes to each camera whose mask holds its layer. The stored addresses
  // point into draws_, so a Submit before the view is used could move them.
  for (const InstancedDraw& draw : draws_)
    if ((!draw.camera || draw.camera == &camera) && mask.Contains(draw.layer)) view.instancedDraws.push_back(&draw);
  for (ImageEffect* effect : camera.gameObject().GetComponents<ImageEffect>())
    if (effect->isActiveAndEnabled()) view.imageEffects.push_back(effect);
  return view;
}

RenderFrame RenderSystem::BuildFrame(std::span<Camera* const> cameras) const {
  RenderFrame frame;
  for (Camera* camera : cameras) frame.views.push_back(BuildView(*camera));
  frame.lights = lights_;
  frame.projectors = projectors_;
  frame.outlines = outlines_;
  return frame;
}

// Does not ask drawsFrames and keeps the instanced draws, so a call between frames shows those
// submitted so far and leaves them for OnRender.
void RenderSystem::Render(std::span<Camera* const> cameras) { backend_->Render(BuildFrame(cameras)); }

void RenderSystem::OnRender() {
  if (backend_->drawsFrames()) {
    // Sorts a copy so that cameras_ keeps its registration order, which the stable sort uses to
    // settle equal depths. The member buffer keeps its capacity between frames.
    ordered_ = cameras_;
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    Render(ordered_);
  }
  // Runs even when no frame is drawn; otherwise submissions would pile up on a peer without
  // drawing.
  draws_.clear();
}
