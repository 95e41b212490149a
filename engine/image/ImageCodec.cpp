/*
 * Decodes JPEG data into a texture and encodes a texture as JPEG through TurboJPEG. Loading checks
 * the header's size first, decodes into a separate buffer and touches the texture only after the
 * whole decode has succeeded. The library's handles and buffers are held by owners that release
 * them on early returns too.
 */
#include "engine/image/ImageCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"

namespace {
struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct BufferFree {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

int PixelFormat(const Texture2D& texture) {
  return texture.format() == TextureFormat::RGB24 ? TJPF_RGB : TJPF_RGBA;
}

// The reason must not be empty, because an empty error is how a result says the picture loaded.
ImageLoadResult Refuse(std::string reason) {
  Log::Warning("[ImageCodec] picture refused: " + reason);
  return {std::move(reason)};
}

std::string Reason(void* handle) { return tjGetErrorStr2(handle); }
}  // namespace

ImageLoadResult ImageCodec::LoadImage(Texture2D& texture, std::span<const uint8_t> jpeg) {
  if (jpeg.empty()) return Refuse("no data");
  Handle handle(tjInitDecompress());
  if (!handle) return Refuse("no decoder");

  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                          &subsampling, &colorspace) != 0)
    return Refuse(Reason(handle.get()));
  // Staying within Texture2D's own limit as well means the Reinitialize below accepts the size, so
  // the copied pixels match the texture's storage.
  const int cap = std::min(maxDimension, Texture2D::maxSize);
  if (width < 1 || height < 1 || width > cap || height > cap)
    return Refuse("size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
                  std::to_string(cap));

  const int channels = texture.bytesPerPixel();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
  // Warnings count as failures: a truncated file would otherwise decode into grey rows.
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  // The zero pitch means tightly packed rows, matching the buffer's size of width times height
  // times channels.
  if (tjDecompress2(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), pixels.data(), width, 0,
                    height, PixelFormat(texture), flags) != 0)
    return Refuse(Reason(handle.get()));

  texture.Reinitialize(width, height);
  std::copy(pixels.begin(), pixels.end(), texture.GetRawTextureData().begin());
  texture.Apply();
  return {};
}

std::vector<uint8_t> ImageCodec::EncodeToJPG(const Texture2D& texture, int quality) {
  Handle handle(tjInitCompress());
  if (!handle) {
    Log::Error("[ImageCodec] no JPEG encoder");
    return {};
  }
  // A null buffer makes the library allocate the output itself, so it has to be released with
  // tjFree.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int result = tjCompress2(handle.get(), texture.GetRawTextureData().data(), texture.width(), 0,
                                 texture.height(), PixelFormat(texture), &buffer, &size, TJSAMP_444,
                                 std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP);
  // Ownership is taken before the result is checked, so a buffer left by a failed encode is freed
  // too.
  std::unique_ptr<unsigned char, BufferFree> owned(buffer);
  if (result != 0) {
    Log::Error("[ImageCodec] JPEG encoding failed: " + Reason(handle.get()));
    return {};
  }
  return {buffer, buffer + size};
}
