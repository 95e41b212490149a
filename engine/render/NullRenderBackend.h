#pragma once
#include <cstdint>

#include "engine/render/RenderBackend.h"

// Draws nothing, for headless peers and tests. Where nothing draws nothing is prepared for
// drawing either: the render system builds no frame each frame unless `recordsFrames` is
// set, as tests that read what would be drawn do. It counts what the frames it is handed
// would draw: each view one draw per sub-mesh of each renderer that has a material for it
// and one instanced draw per submission; effects run without textures. Blits count towards
// the frame that renders next.
class NullRenderBackend : public RenderBackend {
 public:
  bool drawsFrames() const override { return recordsFrames; }
  void Render(const RenderFrame& frame) override;

  bool recordsFrames = false;
  void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
            const std::shared_ptr<Material>& material, int pass) override;

  int64_t framesRendered = 0;
  int camerasLastFrame = 0;
  int drawCallsLastFrame = 0;
  int instancedDrawsLastFrame = 0;
  int instancesLastFrame = 0;
  int blitsLastFrame = 0;
  int lightsLastFrame = 0;
  int projectorsLastFrame = 0;
  int outlinesLastFrame = 0;

 private:
  int blits_ = 0;
};
