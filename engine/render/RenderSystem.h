#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/InstancedDraw.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

class Camera;
class Light;
class LODGroup;
class Outline;
class Projector;
class Renderer;

// The render models of one peer: the enabled cameras, renderers, lights, projectors,
// outlines and LOD groups, and this frame's instanced draws. Each frame it gathers what
// every camera sees and hands it to the peer's backend, then drops the instanced draws.
class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // The current peer's, made on first use.
  static RenderSystem& Current();
  // nullptr when the current peer has none yet.
  static RenderSystem* Find();

  RenderBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<RenderBackend> backend);

  // Components add themselves while enabled on an active object.
  void Add(Camera& c) { cameras_.push_back(&c); }
  void Remove(Camera& c) { std::erase(cameras_, &c); }
  void Add(Renderer& r) { renderers_.push_back(&r); }
  void Remove(Renderer& r) { std::erase(renderers_, &r); }
  void Add(Light& l) { lights_.push_back(&l); }
  void Remove(Light& l) { std::erase(lights_, &l); }
  void Add(Projector& p) { projectors_.push_back(&p); }
  void Remove(Projector& p) { std::erase(projectors_, &p); }
  void Add(Outline& o) { outlines_.push_back(&o); }
  void Remove(Outline& o) { std::erase(outlines_, &o); }
  void Add(LODGroup& g) { lodGroups_.push_back(&g); }
  void Remove(LODGroup& g) { std::erase(lodGroups_, &g); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }

  void Submit(InstancedDraw draw) { draws_.push_back(std::move(draw)); }
  const std::vector<InstancedDraw>& instancedDraws() const { return draws_; }

  // The frame of these cameras, in the order given.
  RenderFrame BuildFrame(std::span<Camera* const> cameras) const;
  // Builds the frame of these cameras and has the backend draw it now.
  void Render(std::span<Camera* const> cameras);
  // Every enabled camera, lowest depth first, when the backend draws frames; then this
  // frame's instanced draws go.
  void OnRender() override;
  // Camera views built since the system started.
  int64_t viewsBuilt() const { return viewsBuilt_; }

 private:
  CameraView BuildView(Camera& camera) const;
  bool HiddenByLOD(const Renderer& renderer, const Camera& camera) const;

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Projector*> projectors_;
  std::vector<Outline*> outlines_;
  std::vector<LODGroup*> lodGroups_;
  std::vector<InstancedDraw> draws_;
  std::vector<Camera*> ordered_;
  mutable int64_t viewsBuilt_ = 0;
};
