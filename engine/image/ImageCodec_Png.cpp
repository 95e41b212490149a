/*
 * Encodes a texture as PNG through stb_image_write, which delivers its output to a callback that
 * gathers it into the returned vector.
 */
#include "engine/image/ImageCodec.h"

// Private to this file, so another module may embed the writer too.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace {
// The context is the vector passed to the writer; adding at its end keeps the output whole however
// many calls deliver it.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> ImageCodec::EncodeToPNG(const Texture2D& texture) {
  // PNG rows run top down; the texture's run bottom up.
  const int channels = texture.bytesPerPixel();
  const size_t rowBytes = static_cast<size_t>(texture.width()) * channels;
  const auto raw = texture.GetRawTextureData();
  std::vector<uint8_t> topDown(raw.size());
  // With a height of 3, row 0 lands in row 2 and row 1 stays in place.
  for (int y = 0; y < texture.height(); ++y)
    std::copy_n(raw.begin() + static_cast<ptrdiff_t>(y * rowBytes), rowBytes,
                topDown.begin() + static_cast<ptrdiff_t>((texture.height() - 1 - y) * rowBytes));
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(Append, &png, texture.width(), texture.height(), channels, topDown.data(),
                              static_cast<int>(rowBytes))) {
    Log::Error("[ImageCodec] PNG encoding failed");
    return {};
  }
  return png;
}
