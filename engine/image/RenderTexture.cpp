#include "engine/image/RenderTexture.h"

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : pixels_(width, height, TextureFormat::RGBA32, false), depth_(depth), format_(format) {}

RenderTexture::~RenderTexture() {
  if (active == this) active = nullptr;
}
