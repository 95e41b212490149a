/*
 * By default the source goes through every pass of the material into the destination.
 */
#include "engine/render/ImageEffect.h"

#include "engine/render/Graphics.h"

void ImageEffect::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
  Graphics::Blit(source, destination, material);
}
