#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture2D.h"

// Why a picture was refused; empty when it loaded.
struct ImageLoadResult {
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

// JPEG in and out of textures (libjpeg-turbo), and PNG out for screenshots.
// A JPEG stores its top row first while a texture's row 0 is the bottom one, so decoding
// and encoding both turn the rows over: the picture reads the same way up in both.
struct ImageCodec {
  // Pictures whose header declares a width or height above this are refused before any
  // pixel is decoded or any room made for them.
  static inline thread_local int maxDimension = 4096;

  // The JPEG's pixels replace the texture's, which takes the picture's size and keeps its
  // format and mip flag; the texture is then applied. On any failure (refused size,
  // corrupt or truncated data, even one the decoder could half read) the texture is left
  // unchanged and the reason logged and returned.
  static ImageLoadResult LoadImage(Texture2D& texture, std::span<const uint8_t> jpeg);

  // Quality 1..100 (clamped); alpha is dropped. Empty (and logged) when encoding fails.
  static std::vector<uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);
  static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
};
