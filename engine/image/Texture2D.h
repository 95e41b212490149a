#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"

enum class TextureFormat { RGB24, RGBA32 };
enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

// A picture held on the CPU, eight bits a channel. Rows count from the bottom: pixel (x, y)
// with y = 0 is on the bottom row, and the raw data and every pixel array run row by row
// from there, left to right. RGB24 reads back alpha 1 and drops the alpha it is given.
//
// A drawing backend uploads the pixels when `revision` has moved since its last upload;
// Apply moves it. The mipmap flag asks the backend for a mip chain; none is kept here.
class Texture2D {
 public:
  static constexpr int maxSize = 16384;

  // A size outside 1..maxSize is logged and clamped into it. New pixels are transparent
  // black (black for RGB24).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }
  // Levels of the chain the backend builds: 1 without mipmaps.
  int mipmapCount() const;
  int bytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;

  // Coordinates outside the picture wrap or clamp by `wrapMode`.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Coordinates outside the picture change nothing.
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);
  // u and v in 0..1 across the picture (outside wraps or clamps), blended between the four
  // nearest pixel centres; a coordinate that is not finite reads pixel (0, 0).
  Color GetPixelBilinear(float u, float v) const;

  std::vector<Color> GetPixels() const;
  std::vector<Color32> GetPixels32() const;
  // An array of another length than width x height is logged and refused.
  bool SetPixels(std::span<const Color> colors);
  bool SetPixels32(std::span<const Color32> colors);

  std::span<uint8_t> GetRawTextureData() { return data_; }
  std::span<const uint8_t> GetRawTextureData() const { return data_; }

  // Copies the block (x, y, width, height) of the active render texture to (destX, destY)
  // here, clipped to both pictures. Without an active render texture it logs and does nothing.
  void ReadPixels(int x, int y, int blockWidth, int blockHeight, int destX, int destY);

  // Marks the pixels changed for the next upload.
  void Apply() { ++revision_; }
  uint64_t revision() const { return revision_; }

  // A new size (and format and mip flag) with transparent black pixels; a size outside
  // 1..maxSize is logged and refused.
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

 private:
  size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * bytesPerPixel(); }
  int WrapX(int x) const;
  int WrapY(int y) const;

  int width_ = 1;
  int height_ = 1;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = true;
  std::vector<uint8_t> data_;
  uint64_t revision_ = 0;
};
