#pragma once
#include <functional>
#include <memory>

class Material;
class RenderTexture;
struct RenderFrame;

// Draws the render models. A peer's backend is chosen when its render system starts:
// the one made by the factory set on that thread, else the null backend. Backends only
// read the models.
class RenderBackend {
 public:
  using Factory = std::function<std::unique_ptr<RenderBackend>()>;
  // For the render systems made on this thread from now on; an empty factory goes back
  // to the null backend.
  static void SetFactory(Factory factory);
  static std::unique_ptr<RenderBackend> Make();

  virtual ~RenderBackend() = default;
  // False where nothing draws: the render system then prepares no frame of its own accord.
  virtual bool drawsFrames() const { return true; }
  virtual void Render(const RenderFrame& frame) = 0;
  // Graphics::Blit, called by effects while a frame renders and by game code at any time.
  virtual void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material, int pass) = 0;
};
