/*
 * Sets up a drawing target with its size clamped to the texture limits and makes its pixels when
 * they are first asked for.
 */
#include "engine/image/RenderTexture.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::clamp(width, 1, Texture2D::maxSize)),
      height_(std::clamp(height, 1, Texture2D::maxSize)),
      depth_(depth),
      format_(format) {
  if (width_ != width || height_ != height)
    Log::Error("[RenderTexture] refused size " + std::to_string(width) + " x " + std::to_string(height));
}

RenderTexture::~RenderTexture() {
  // Otherwise a later ReadPixels would follow a pointer to a destroyed target.
  if (active == this) active = nullptr;
}

Texture2D& RenderTexture::Store() const {
  if (!pixels_) pixels_.emplace(width_, height_, TextureFormat::RGBA32, false);
  return *pixels_;
}
