/*
 * Paints a sky panorama for each row of SKIES and encodes it as a JPEG. Panorama turns every pixel
 * into a direction, At mixes the gradient and cloud colours seen that way, and Clouds sums octaves
 * of hashed lattice noise into a cloud density. No state is kept between calls and the randomness
 * comes from the seed in the row, so a picture changes only with its row, the formulas or the
 * encoding.
 */
#include "content/SkyTextures.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"

namespace {
struct Sky {
  std::string_view name;
  Color zenith, horizon, below;
  Color cloudLight, cloudShade;
  // How much of the sky the clouds cover, 0..1, and how soft their edges are.
  float coverage, softness;
  // How flat the cloud layer is drawn: larger stretches the clouds along the horizon.
  float layer;
  uint32_t seed;
};

const Sky SKIES[] = {
    {"morning_partly_cloudy", {0.26f, 0.46f, 0.78f}, {0.72f, 0.80f, 0.90f}, {0.58f, 0.62f, 0.66f},
     {0.97f, 0.96f, 0.93f}, {0.62f, 0.64f, 0.70f}, 0.42f, 0.18f, 3.f, 7},
    {"sunrise_partly_cloudy", {0.30f, 0.40f, 0.66f}, {0.96f, 0.70f, 0.48f}, {0.60f, 0.52f, 0.46f},
     {1.f, 0.80f, 0.62f}, {0.52f, 0.42f, 0.48f}, 0.38f, 0.2f, 3.5f, 11},
    {"afternoon_overcast", {0.42f, 0.44f, 0.47f}, {0.52f, 0.53f, 0.55f}, {0.38f, 0.39f, 0.41f},
     {0.55f, 0.56f, 0.58f}, {0.36f, 0.37f, 0.40f}, 0.9f, 0.45f, 2.f, 13},
};

// Unsigned arithmetic wraps, so negative cells hash as well as positive ones.
uint32_t Hash(int x, int y, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               static_cast<uint32_t>(z) * 0xCB1AB31Fu ^ seed * 0x9E3779B9u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// The top 24 bits over 2^24 give 0 up to just under 1; a float holds 24-bit integers exactly, so
// rounding never reaches 1.
float Lattice(int x, int y, int z, uint32_t seed) { return static_cast<float>(Hash(x, y, z, seed) >> 8) / 16777216.f; }

// Its slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }

// Value noise in 3D, 0..1: sampled on directions, so the panorama has no seam.
float Noise(Vector3 p, uint32_t seed) {
  // With floor, -0.3 falls in cell -1 with fraction 0.7; a plain cast would give cell 0 and a
  // negative fraction.
  const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
            z = static_cast<int>(std::floor(p.z));
  const float fx = Smooth(p.x - static_cast<float>(x)), fy = Smooth(p.y - static_cast<float>(y)),
              fz = Smooth(p.z - static_cast<float>(z));
  auto row = [&](int dy, int dz) {
    return Mathf::LerpUnclamped(Lattice(x, y + dy, z + dz, seed), Lattice(x + 1, y + dy, z + dz, seed), fx);
  };
  const float near = Mathf::LerpUnclamped(row(0, 0), row(1, 0), fy), far = Mathf::LerpUnclamped(row(0, 1), row(1, 1), fy);
  return Mathf::LerpUnclamped(near, far, fz);
}

float Clouds(Vector3 p, uint32_t seed) {
  float sum = 0.f, weight = 0.5f, total = 0.f;
  for (int octave = 0; octave < 5; ++octave) {
    sum += Noise(p, seed + static_cast<uint32_t>(octave)) * weight;
    total += weight;
    p = p * 2.03f;
    weight *= 0.5f;
  }
  // The five weights add up to 0.96875; dividing by them brings the sum back to 0..1.
  return sum / total;
}

Color At(const Sky& sky, Vector3 direction) {
  const float up = direction.y;
  // The ground colour is complete at up = -0.25. At up = 0 both halves give the bare horizon
  // colour, so no line shows, and returning here keeps a negative base out of pow.
  if (up < 0.f) return Color::Lerp(sky.horizon, sky.below, Mathf::Clamp01(-up * 4.f));
  Color c = Color::Lerp(sky.horizon, sky.zenith, std::pow(up, 0.55f));
  // The cloud layer, seen flatter toward the horizon, where it thins into haze.
  const Vector3 layer(direction.x * 2.2f, direction.y * 2.2f * sky.layer, direction.z * 2.2f);
  const float density = Clouds(layer, sky.seed);
  const float edge = 1.f - sky.coverage;
  // With coverage 0.42 and softness 0.18 the edge is 0.58: a density up to 0.49 is clear sky, from
  // 0.67 on full cloud. softness divides, so it must stay above 0.
  const float cover = Mathf::Clamp01((density - edge + sky.softness * 0.5f) / sky.softness);
  // Clouds reach full strength at up = 1/6.
  const float haze = Mathf::Clamp01(up * 6.f);
  const Color cloud = Color::Lerp(sky.cloudShade, sky.cloudLight, Mathf::Clamp01((density - edge) * 3.f + 0.5f));
  return Color::Lerp(c, cloud, cover * haze);
}

std::vector<uint8_t> Panorama(const Sky& sky) {
  Texture2D texture(SkyTextures::WIDTH, SkyTextures::HEIGHT, TextureFormat::RGB24, false);
  for (int y = 0; y < SkyTextures::HEIGHT; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / SkyTextures::HEIGHT;
    const float pitch = (v - 0.5f) * Mathf::PI;
    for (int x = 0; x < SkyTextures::WIDTH; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / SkyTextures::WIDTH;
      const float yaw = (u - 0.5f) * 2.f * Mathf::PI;
      // The middle column looks along +z, and the left and right edges meet at -z.
      const Vector3 direction(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
      texture.SetPixel(x, y, At(sky, direction));
    }
  }
  return ImageCodec::EncodeToJPG(texture, SkyTextures::QUALITY);
}
}  // namespace

std::vector<GeneratedFile> SkyTextures::Generate() {
  std::vector<GeneratedFile> files;
  for (const Sky& sky : SKIES) files.push_back({std::string(sky.name), Panorama(sky)});
  return files;
}

bool SkyTextures::WriteTo(const std::filesystem::path& folder) {
  return WriteGeneratedFiles(folder, Generate(), ".jpg", "SkyTextures");
}
