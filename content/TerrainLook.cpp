/*
 * Paints four 64 by 64 ground textures in code and hangs them on one material. The condition picks
 * a set of factors, these change each ground's base colour once, and the result then gets random
 * grain texel by texel. One random source with a fixed seed runs through the textures in table
 * order, so equal conditions give equal pixels, while reordering the table changes the grain.
 */
#include "content/TerrainLook.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"

namespace {
constexpr int kSize = 64;

struct GroundTexture {
  const char* name;
  Color32 base;
  // Largest shift of a texel up or down, in steps of a 0 to 255 channel.
  int grain;
};

// Each a base colour with per-texel grain, so the ground does not read as flat paint.
constexpr std::array<GroundTexture, 4> kGround = {{
    {"Ground_Earth", Color32(122, 98, 66, 255), 18},
    {"Ground_Mud", Color32(84, 66, 46, 255), 14},
    {"Ground_Grass", Color32(78, 112, 52, 255), 22},
    {"Ground_Road", Color32(118, 112, 100, 255), 16},
}};

// How a condition changes each ground: scaled (wet ground is darker), then blended toward
// snow, the road less so since it is trodden.
struct Weathering {
  float wet;
  float snow;
  float roadSnow;
};
Weathering WeatheringOf(TerrainCondition ground) {
  switch (ground) {
    case TerrainCondition::rainCondition: return {0.7f, 0.f, 0.f};
    case TerrainCondition::snowCondition: return {1.f, 0.72f, 0.45f};
    case TerrainCondition::heavySnowCondition: return {1.f, 0.93f, 0.8f};
    default: return {1.f, 0.f, 0.f};
  }
}
constexpr Color32 SNOW(228, 232, 238, 255);

Color32 Weathered(Color32 base, float wet, float snow) {
  auto channel = [&](uint8_t value, uint8_t white) {
    // Earth's red of 122 becomes 85 in rain (122 * 0.7 = 85.4), and 198 in snow (122 + 0.72 * (228
    // - 122) = 198.3).
    return static_cast<uint8_t>(std::lround(Mathf::Lerp(static_cast<float>(value) * wet, white, snow)));
  };
  return Color32(channel(base.r, SNOW.r), channel(base.g, SNOW.g), channel(base.b, SNOW.b), 255);
}

std::shared_ptr<Texture2D> Paint(const GroundTexture& ground, Color32 base, RandomSource& random) {
  auto texture = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGB24, true);
  texture->name = ground.name;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int shift = random.RangeInclusive(-ground.grain, ground.grain);
      // The sum is an int, so the clamp comes before the narrowing; a value past either end would
      // otherwise wrap round. Sharing one shift among the channels varies the brightness and adds
      // no coloured speckle.
      auto channel = [&](uint8_t value) { return static_cast<uint8_t>(std::clamp(value + shift, 0, 255)); };
      texture->SetPixel32(x, y, Color32(channel(base.r), channel(base.g), channel(base.b), 255));
    }
  texture->Apply();
  return texture;
}
}  // namespace

std::shared_ptr<Material> MakeTerrainMaterial(TerrainCondition ground) {
  RandomSource random;
  random.InitState(1944);
  auto material = std::make_shared<Material>("Terrain");
  material->name = "Terrain_" + EnumName(ground);
  const Weathering weathering = WeatheringOf(ground);
  // Paired with kGround by index, so both need the same length and order.
  const char* slots[] = {"_MainTex1", "_MainTex2", "_MainTex3", "_MainTex4"};
  for (size_t i = 0; i < kGround.size(); ++i) {
    // Only the last entry takes the road's share of snow, so the road must stay last in kGround.
    const float snow = i + 1 == kGround.size() ? weathering.roadSnow : weathering.snow;
    material->SetTexture(slots[i], Paint(kGround[i], Weathered(kGround[i].base, weathering.wet, snow), random));
  }
  material->SetFloat("_TileSize", 6.f);
  return material;
}
