#pragma once
#include <memory>

#include "engine/core/Component.h"

class Material;
class RenderTexture;

// A pass over a camera's finished picture, on the camera's object. The backend calls the
// enabled effects in component order after the camera has drawn; each draws `source` into
// `destination`, by default through `material` with Graphics::Blit. Headless peers pass
// no textures.
class ImageEffect : public Component {
 public:
  std::shared_ptr<Material> material;

  virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                             const std::shared_ptr<RenderTexture>& destination);
};
