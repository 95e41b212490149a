#include "content/TerrainLook.h"

#include <algorithm>
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"

namespace {
constexpr int kSize = 64;

struct GroundTexture {
  const char* name;
  Color32 base;
  int grain;
};

// Each a base colour with per-texel grain, so the ground does not read as flat paint.
constexpr std::array<GroundTexture, 4> kGround = {{
    {"Ground_Earth", Color32(122, 98, 66, 255), 18},
    {"Ground_Mud", Color32(84, 66, 46, 255), 14},
    {"Ground_Grass", Color32(78, 112, 52, 255), 22},
    {"Ground_Road", Color32(118, 112, 100, 255), 16},
}};

std::shared_ptr<Texture2D> Paint(const GroundTexture& ground, RandomSource& random) {
  auto texture = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGB24, true);
  texture->name = ground.name;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int shift = random.RangeInclusive(-ground.grain, ground.grain);
      auto channel = [&](uint8_t value) { return static_cast<uint8_t>(std::clamp(value + shift, 0, 255)); };
      texture->SetPixel32(x, y, Color32(channel(ground.base.r), channel(ground.base.g), channel(ground.base.b), 255));
    }
  texture->Apply();
  return texture;
}
}  // namespace

std::shared_ptr<Material> MakeTerrainMaterial() {
  RandomSource random;
  random.InitState(1944);
  auto material = std::make_shared<Material>("Terrain");
  const char* slots[] = {"_MainTex1", "_MainTex2", "_MainTex3", "_MainTex4"};
  for (size_t i = 0; i < kGround.size(); ++i) material->SetTexture(slots[i], Paint(kGround[i], random));
  material->SetFloat("_TileSize", 6.f);
  return material;
}
