/*
 * Decodes JPEG bytes into a MapPicture and, as a separate step, resizes a picture by bilinear
 * blending. Resample finds one Tap for the row and one for the column, then mixes the four pixels
 * they select, channel by channel and alpha included.
 */
#include "world/MapPictureDecoder.h"

#include <algorithm>
#include <cmath>

#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"

namespace {
// Where a target pixel's centre falls among the source pixel centres.
struct Tap {
  int low = 0;
  int high = 0;
  float weight = 0.f;
};

// Shrinking 500 pixels to 250, target 0 lands at 0.5 * 500 / 250 - 0.5 = 0.5, so pixels 0 and 1
// count half each. Enlarging 2 to 4, it lands at -0.25 and is clamped to pixel 0. The source size
// must be at least 1.
Tap TapAt(int target, int targetSize, int sourceSize) {
  const float centre = (static_cast<float>(target) + 0.5f) * static_cast<float>(sourceSize) /
                           static_cast<float>(targetSize) - 0.5f;
  const float clamped = std::clamp(centre, 0.f, static_cast<float>(sourceSize - 1));
  Tap tap;
  tap.low = static_cast<int>(std::floor(clamped));
  // At the last pixel high repeats low; otherwise the wrapping in At would bring in the opposite
  // edge.
  tap.high = std::min(tap.low + 1, sourceSize - 1);
  tap.weight = clamped - static_cast<float>(tap.low);
  return tap;
}

// Mixes a with b and c with d by wx, then the two results by wy: 10, 20, 30, 40 with both weights
// 0.5 give 15 and 35, then 25.
uint8_t Blend(uint8_t a, uint8_t b, uint8_t c, uint8_t d, float wx, float wy) {
  const float top = a + (b - a) * wx;
  const float bottom = c + (d - c) * wx;
  return static_cast<uint8_t>(std::lround(std::clamp(top + (bottom - top) * wy, 0.f, 255.f)));
}
}  // namespace

std::optional<MapPicture> MapPictureDecoder::Decode(std::span<const uint8_t> jpeg) {
  Texture2D texture(1, 1, TextureFormat::RGB24, false);
  if (!ImageCodec::LoadImage(texture, jpeg)) return std::nullopt;
  MapPicture picture(texture.width(), texture.height());
  picture.pixels = texture.GetPixels32();
  return picture;
}

MapPicture MapPictureDecoder::Resample(const MapPicture& picture, int width, int height) {
  if (picture.width == width && picture.height == height) return picture;
  MapPicture resampled(width, height);
  // An empty source leaves the constructor's opaque black and never reaches TapAt with a size of
  // 0.
  if (picture.width <= 0 || picture.height <= 0) return resampled;
  for (int row = 0; row < resampled.height; ++row) {
    const Tap y = TapAt(row, resampled.height, picture.height);
    for (int column = 0; column < resampled.width; ++column) {
      const Tap x = TapAt(column, resampled.width, picture.width);
      const Color32 a = picture.At(x.low, y.low), b = picture.At(x.high, y.low);
      const Color32 c = picture.At(x.low, y.high), d = picture.At(x.high, y.high);
      resampled.pixels[static_cast<size_t>(row) * resampled.width + column] =
          Color32(Blend(a.r, b.r, c.r, d.r, x.weight, y.weight), Blend(a.g, b.g, c.g, d.g, x.weight, y.weight),
                  Blend(a.b, b.b, c.b, d.b, x.weight, y.weight), Blend(a.a, b.a, c.a, d.a, x.weight, y.weight));
    }
  }
  return resampled;
}
