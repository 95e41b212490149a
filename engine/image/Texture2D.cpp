/*
 * Keeps a texture's pixels in one byte array and offers single, filtered and bulk access to them.
 * The constructor and both ways of resizing end in the same Reinitialize, which zeroes the pixels,
 * so old contents do not survive it. Reads bring outside coordinates back into the picture by the
 * wrap mode, while writes outside are dropped. The colour accessors all go through GetPixel32 and
 * SetPixel32, where the format's missing alpha is handled.
 */
#include "engine/image/Texture2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/image/RenderTexture.h"

namespace {
bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= Texture2D::maxSize && height <= Texture2D::maxSize;
}

// The remainder of a negative number is negative in C++, hence the correction: with size 4, index
// -1 repeats to 3, while clamping gives 0. The size must be at least 1.
int Wrap(int i, int size, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
  const int r = i % size;
  return r < 0 ? r + size : r;
}

void LogBadSize(int width, int height) {
  Log::Error("[Texture2D] refused size " + std::to_string(width) + " x " + std::to_string(height));
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) {
  if (!ValidSize(width, height)) {
    LogBadSize(width, height);
    // A constructor has no result to report a refusal with, so it falls back to the nearest
    // allowed size and Reinitialize then accepts it.
    width = std::clamp(width, 1, maxSize);
    height = std::clamp(height, 1, maxSize);
  }
  Reinitialize(width, height, format, mipChain);
}

int Texture2D::mipmapCount() const {
  if (!mipChain_) return 1;
  // One level for each halving of the longer side down to 1: both 256 and 300 give 9.
  return std::bit_width(static_cast<unsigned>(std::max(width_, height_)));
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_, mipChain_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  // Checked before anything changes, so a refused call leaves size, format and pixels as they
  // were.
  if (!ValidSize(width, height)) {
    LogBadSize(width, height);
    return false;
  }
  width_ = width;
  height_ = height;
  format_ = format;
  mipChain_ = mipChain;
  // The format must already be stored here, since bytesPerPixel takes no argument and depends on
  // it.
  data_.assign(static_cast<size_t>(width) * height * bytesPerPixel(), 0);
  return true;
}

int Texture2D::WrapX(int x) const { return Wrap(x, width_, wrapMode); }
int Texture2D::WrapY(int y) const { return Wrap(y, height_, wrapMode); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  const uint8_t* p = data_.data() + Offset(WrapX(x), WrapY(y));
  // RGB24 has no fourth byte, so reading p[3] would take the next pixel's red or run past the end;
  // such pixels read as opaque.
  return {p[0], p[1], p[2], format_ == TextureFormat::RGB24 ? uint8_t{255} : p[3]};
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = data_.data() + Offset(x, y);
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  if (format_ == TextureFormat::RGBA32) p[3] = color.a;
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32(color)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Converting a value that is not finite to int is undefined, so these coordinates settle on the
  // first pixel.
  if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
  // Pixel centres lie at half positions. With a width of 4, u = 0.125 gives 0, exactly pixel 0,
  // and u = 0.5 gives 1.5, an even mix of pixels 1 and 2.
  float fx = u * width_ - 0.5f;
  float fy = v * height_ - 0.5f;
  // Far outside the picture only the position within one period (or the edge) matters.
  if (wrapMode == TextureWrapMode::Clamp) {
    // One pixel beyond each edge is enough, because there both neighbours clamp to the same edge
    // pixel. The bound also keeps the conversion to int in range.
    fx = std::clamp(fx, -1.f, static_cast<float>(width_));
    fy = std::clamp(fy, -1.f, static_cast<float>(height_));
  } else {
    fx = std::fmod(fx, static_cast<float>(width_));
    fy = std::fmod(fy, static_cast<float>(height_));
  }
  // Floor, not truncation, keeps the weights right below zero: -0.5 gives pixel -1 with weight
  // 0.5, and when repeating a width of 4 that blends pixels 3 and 0 across the seam.
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> pixels;
  pixels.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels.push_back(GetPixel32(x, y));
  return pixels;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> pixels;
  pixels.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels.push_back(GetPixel(x, y));
  return pixels;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  // The count must match exactly, and on a mismatch nothing is written. Colours are taken row by
  // row from row 0.
  if (colors.size() != static_cast<size_t>(width_) * height_) {
    Log::Error("[Texture2D] SetPixels32 given " + std::to_string(colors.size()) + " pixels for " +
               std::to_string(width_) + " x " + std::to_string(height_));
    return false;
  }
  size_t i = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel32(x, y, colors[i++]);
  return true;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
  if (colors.size() != static_cast<size_t>(width_) * height_) {
    Log::Error("[Texture2D] SetPixels given " + std::to_string(colors.size()) + " pixels for " +
               std::to_string(width_) + " x " + std::to_string(height_));
    return false;
  }
  size_t i = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[i++]);
  return true;
}

// Each pixel is clipped against both pictures and keeps its place in the block. With x = -2, destX
// = 0 and a width of 4, columns 0 and 1 are skipped and column 2 copies source 0 to destination 2;
// skipped pixels keep their old colour.
void Texture2D::ReadPixels(int x, int y, int blockWidth, int blockHeight, int destX, int destY) {
  const RenderTexture* source = RenderTexture::active;
  if (!source) {
    Log::Error("[Texture2D] ReadPixels without an active render texture");
    return;
  }
  const Texture2D& from = source->pixels();
  for (int row = 0; row < blockHeight; ++row) {
    const int sy = y + row;
    const int dy = destY + row;
    if (sy < 0 || sy >= from.height() || dy < 0 || dy >= height_) continue;
    for (int column = 0; column < blockWidth; ++column) {
      const int sx = x + column;
      const int dx = destX + column;
      // The source has to be tested here, as GetPixel32 would wrap or clamp an outside position
      // and copy a wrong pixel.
      if (sx < 0 || sx >= from.width() || dx < 0 || dx >= width_) continue;
      SetPixel32(dx, dy, from.GetPixel32(sx, sy));
    }
  }
}
