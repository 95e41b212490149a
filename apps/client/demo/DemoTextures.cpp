/*
 * Paints square textures pixel by pixel from an integer hash and distance formulas, with no state
 * kept between calls. Noise and the meadows of the terrain mask come from ValueNoise, which blends
 * Hash values at the corners of a grid. The disc, roundel and frame depend only on a pixel's
 * distance from the centre or the edge. Apply follows once all pixels are set.
 */
#include "apps/client/demo/DemoTextures.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/image/Texture2D.h"

namespace {
float Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, which the mixing relies on. The low 16 bits over 65535
  // give a value from 0 to 1, both included.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
}

// Smooth noise on a grid of `cell` pixels that wraps at `size`.
float ValueNoise(int x, int y, int cell, int size, uint32_t seed) {
  // `cell` must be at least 1 and divide `size` evenly for the edges to meet. With size 128 and
  // cell 16 there are 8 cells: at x = 120 the corners are 7 and 8, and 8 wraps to 0.
  const int cells = size / cell;
  const float fx = static_cast<float>(x) / static_cast<float>(cell),
              fy = static_cast<float>(y) / static_cast<float>(cell);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // Eased, so the slope is zero at the grid's corners and no creases show along its lines.
  const float tx = Mathf::SmoothStep(0.f, 1.f, fx - static_cast<float>(x0));
  const float ty = Mathf::SmoothStep(0.f, 1.f, fy - static_cast<float>(y0));
  const auto at = [&](int i, int j) { return Hash(i % cells, j % cells, seed); };
  return Mathf::Lerp(Mathf::Lerp(at(x0, y0), at(x0 + 1, y0), tx), Mathf::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx),
                     ty);
}

std::shared_ptr<Texture2D> Make(int size, TextureFormat format, bool mips) {
  return std::make_shared<Texture2D>(size, size, format, mips);
}
}  // namespace

std::shared_ptr<Texture2D> DemoTextures::Checker(int size, int cells, Color a, Color b) {
  auto texture = Make(size, TextureFormat::RGBA32, true);
  texture->name = "Checker";
  // Both lower limits keep the divisions valid, for no cells as for more cells than pixels. 64
  // pixels and 8 cells give squares of 8 pixels.
  const int cell = std::max(1, size / std::max(1, cells));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) texture->SetPixel(x, y, ((x / cell) + (y / cell)) % 2 == 0 ? a : b);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> DemoTextures::Noise(int size, Color base, Color variation, uint32_t seed) {
  auto texture = Make(size, TextureFormat::RGB24, true);
  texture->name = "Noise";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Coarse blotches with finer ones over them; the weights add up to 1, so the blend stays in
      // range. `size` must be at least 32, or the finer cell becomes zero. The shifted seed keeps
      // the layers from sharing a pattern.
      const float n =
          0.6f * ValueNoise(x, y, size / 8, size, seed) + 0.4f * ValueNoise(x, y, size / 32, size, seed + 7);
      texture->SetPixel(x, y, Color::Lerp(base, variation, n));
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> DemoTextures::TerrainMask(int size) {
  auto texture = Make(size, TextureFormat::RGB24, true);
  texture->name = "TerrainMask";
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / s, v = static_cast<float>(y) / s;
      // Full dirt up to 0.04 from the patch's centre, since 1.5 * (1 - 0.04 / 0.12) = 1, then
      // fading to none at 0.12.
      const float dirt = Mathf::Clamp01(1.f - std::hypot(u - 0.55f, v - 0.6f) / 0.12f) * 1.5f;
      // Noise under a third gives no meadow and noise over about 0.89 gives full meadow, which
      // leaves distinct patches with soft rims.
      const float meadow = Mathf::Clamp01(ValueNoise(x, y, size / 4, size, 3) * 1.8f - 0.6f);
      // The curve of the road in DemoProps::Ground, here fading out over 0.03 to each side.
      const float road = Mathf::Clamp01(1.f - std::fabs(u - 0.3f - 0.15f * std::sin(v * 6.f)) / 0.03f);
      texture->SetPixel(x, y, {Mathf::Clamp01(dirt), meadow, road, 1.f});
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> DemoTextures::Disc(int size) {
  auto texture = Make(size, TextureFormat::RGBA32, false);
  texture->name = "Disc";
  const float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half steps to the pixel's centre, which keeps the disc symmetrical.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      // Opacity falls from 1 to 0 over the last pixel of the radius, which smooths the rim.
      texture->SetPixel(x, y, {1.f, 1.f, 1.f, Mathf::Clamp01(r - d)});
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> DemoTextures::Roundel(int size) {
  auto texture = Make(size, TextureFormat::RGBA32, false);
  texture->name = "Roundel";
  const float r = static_cast<float>(size) * 0.5f;
  const Color blue{0.10f, 0.20f, 0.55f, 1.f}, white{0.95f, 0.95f, 0.92f, 1.f}, red{0.78f, 0.10f, 0.12f, 1.f};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      Color c = d < 0.35f ? red : d < 0.65f ? white : blue;
      // `d` is a fraction of the radius here, so it is scaled back to pixels for the same
      // one-pixel rim.
      c.a = Mathf::Clamp01((1.f - d) * r);
      texture->SetPixel(x, y, c);
    }
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> DemoTextures::Frame(int size, int border) {
  auto texture = Make(size, TextureFormat::RGBA32, false);
  texture->name = "Frame";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixels to the nearest edge, 0 on the outermost row, so a border of 2 darkens rows 0 and 1.
      const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
      texture->SetPixel(x, y, edge < border ? Color(0.35f, 0.30f, 0.22f, 1.f) : Color(0.86f, 0.80f, 0.66f, 1.f));
    }
  texture->Apply();
  return texture;
}
