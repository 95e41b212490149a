/*
 * Draws a small shaded picture of a map seen from above. The caller first has each ground texture
 * reduced to its mean colour, then passes those colours in with the height and colour maps. Each
 * picture pixel looks up one spot on the maps, blends the ground colours by the colour map and
 * brightens or darkens the result by height and slope. Nothing is kept between calls.
 */
#include "editor/MapThumbnail.h"

#include <algorithm>

#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/TextureRef.h"

namespace {
constexpr const char* GROUND_TEXTURES[] = {"_MainTex1", "_MainTex2", "_MainTex3", "_MainTex4"};
constexpr Color NEUTRAL_GROUND{0.45f, 0.38f, 0.27f, 1.f};
// How much the light from the north-east brightens slopes that face it, per unit of
// height-map luminance across two pixels.
constexpr float SLOPE_LIGHT = 6.f;

// A texture without pixels yields the neutral colour, which also avoids dividing by zero.
Color MeanColor(const Texture2D& texture) {
  Color sum(0.f, 0.f, 0.f, 0.f);
  const std::vector<Color> pixels = texture.GetPixels();
  for (const Color& pixel : pixels) sum += pixel;
  return pixels.empty() ? NEUTRAL_GROUND : sum / static_cast<float>(pixels.size());
}
}  // namespace

// A missing material or texture is no error: its slot takes the neutral ground colour.
MapThumbnail::GroundColors MapThumbnail::GroundColorsOf(const Material* terrainMaterial) {
  GroundColors colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    const TextureRef texture = terrainMaterial ? terrainMaterial->GetTexture(GROUND_TEXTURES[i]) : TextureRef();
    colors[i] = texture.texture2D ? MeanColor(*texture.texture2D) : NEUTRAL_GROUND;
  }
  return colors;
}

std::shared_ptr<Texture2D> MapThumbnail::TopDown(const Texture2D& heightMap, const Texture2D& colorMap,
                                                 const GroundColors& ground) {
  auto picture = std::make_shared<Texture2D>(WIDTH, HEIGHT, TextureFormat::RGB24, false);
  const int columns = heightMap.width(), rows = heightMap.height();
  // Map pixels per picture pixel, the square map's width across the picture's.
  const float step = static_cast<float>(columns) / static_cast<float>(WIDTH);
  // Clamping lets the slope sums ask for neighbours beyond the edge; there the border pixel stands
  // in for its own neighbour.
  const auto height = [&heightMap, columns, rows](int column, int row) {
    return heightMap.GetPixel(std::clamp(column, 0, columns - 1), std::clamp(row, 0, rows - 1)).grayscale();
  };
  for (int y = 0; y < HEIGHT; ++y) {
    // The half pixel aims at the pixel's centre. Rows fall as y rises: with HEIGHT 100, a step of
    // 2 and 200 rows, y 0 gives north -99 and row 199.
    const float north = (static_cast<float>(y) + 0.5f - HEIGHT / 2.f) * step;
    const int row = std::clamp(static_cast<int>(static_cast<float>(rows) / 2.f - north), 0, rows - 1);
    for (int x = 0; x < WIDTH; ++x) {
      const float east = (static_cast<float>(x) + 0.5f - WIDTH / 2.f) * step;
      const int column = std::clamp(static_cast<int>(static_cast<float>(columns) / 2.f - east), 0, columns - 1);
      // The ground blends as the terrain's own material does.
      const Color mask = colorMap.GetPixel(column * colorMap.width() / columns, row * colorMap.height() / rows);
      // Each blend covers the one before it, so a blue of 1 shows ground 3 whatever red and green
      // say, and a black mask shows ground 0.
      Color colour = Color::LerpUnclamped(ground[0], ground[1], mask.r);
      colour = Color::LerpUnclamped(colour, ground[2], mask.g);
      colour = Color::LerpUnclamped(colour, ground[3], mask.b);
      const float level = height(column, row);
      // Column - 1 lies east, row - 1 north: a slope falling toward the light is lit.
      const float slope = (height(column + 1, row) - height(column - 1, row)) +
                          (height(column, row + 1) - height(column, row - 1));
      // Flat ground at level 0.5 gets 0.8 + 0.3 = 1.1. The limits keep steep slopes from turning
      // black or washing out.
      const float light = std::clamp(0.8f + 0.6f * level + SLOPE_LIGHT * slope, 0.3f, 1.4f);
      colour = colour * light;
      // Keeps the picture opaque whatever the blending and the light did to alpha.
      colour.a = 1.f;
      picture->SetPixel(x, y, colour);
    }
  }
  picture->Apply();
  return picture;
}
