/*
 * Paints six small surfaces in code and encodes each one as two JPGs, a colour map and a normal
 * map. Generate walks the surface table and fills one height field per row, and both maps read
 * that same field, so colour and relief line up. Grain comes from a source seeded per surface and
 * is drawn texel by texel, which makes the order of the draws part of the result. WriteTo passes
 * the finished list to the shared file writer.
 */
#include "content/EditorTextures.h"

#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"

namespace {
// A surface: its height at a texel (0 low, 1 high; it shapes the normal map) and its colour.
struct Surface {
  std::string_view name;
  // ColorMap reaches this colour at height 0.6 and the joint colour at height 0.1, so a height
  // function picks the colour through the height it returns.
  Color base;
  Color joint;
  // Height in 0..1 at texel (x, y) of a SIZE x SIZE tile, from a seeded source.
  std::function<float(int x, int y, RandomSource& grain)> height;
  // Changing the seed changes the grain, and with it the bytes of both maps of the surface.
  int seed;
};

constexpr int N = EditorTextures::SIZE;

// Bricks are 16 texels wide in rows of 8, with odd rows shifted by half a brick. At x = 8, y = 9
// the row is 1 and shifted is 16, so the texel is mortar; at x = 8, y = 1 it is brick. Mortar
// draws no grain.
float Bricks(int x, int y, RandomSource& grain) {
  const int row = y / 8;
  const int shifted = (x + (row % 2) * 8) % N;
  const bool mortar = y % 8 == 0 || shifted % 16 == 0;
  return mortar ? 0.1f : 0.8f + 0.2f * grain.value();
}

// Boards are 16 texels wide, and the 23 texel step staggers their end seams: board 0 ends at y =
// 0, board 1 at y = 41 and board 2 at y = 18.
float Planks(int x, int y, RandomSource& grain) {
  const bool seam = x % 16 == 0 || (y + (x / 16) * 23) % N == 0;
  const float rings = 0.5f + 0.5f * std::sin(static_cast<float>(x % 16) * 0.9f + static_cast<float>(y) * 0.08f);
  return seam ? 0.05f : 0.6f + 0.25f * rings + 0.15f * grain.value();
}

float Concrete(int x, int y, RandomSource& grain) {
  const float blotch = Mathf::PerlinNoise(static_cast<float>(x) * 0.15f, static_cast<float>(y) * 0.15f);
  return 0.5f + 0.3f * blotch + 0.2f * grain.value();
}

// Each 16 texel cell is a dome around its centre, and every other column is shifted by half a
// cell. The dome reaches zero 9 texels out while a cell corner is about 10.6 away, so the clamp
// keeps the corners from going negative and leaves only grain there.
float Cobbles(int x, int y, RandomSource& grain) {
  const float cx = static_cast<float>(x % 16) - 7.5f, cy = static_cast<float>((y + (x / 16) * 8) % 16) - 7.5f;
  const float dome = 1.f - std::sqrt(cx * cx + cy * cy) / 9.f;
  return Mathf::Clamp01(dome) * 0.85f + 0.15f * grain.value();
}

// Rivets sit 4 texels in from the vertical seams on either side, one every 8 rows. The seam test
// comes first, and only plain plate draws grain.
float Plates(int x, int y, RandomSource& grain) {
  const bool seam = x % 32 == 0 || y % 32 == 0;
  const bool rivet = (x % 32 == 4 || x % 32 == 28) && (y % 8 == 4);
  return seam ? 0.2f : rivet ? 1.f : 0.6f + 0.05f * grain.value();
}

float Plaster(int x, int y, RandomSource& grain) {
  const float wave = Mathf::PerlinNoise(static_cast<float>(x) * 0.3f, static_cast<float>(y) * 0.3f);
  return 0.6f + 0.25f * wave + 0.15f * grain.value();
}

const Surface SURFACES[] = {
    {"Brick", {0.58f, 0.30f, 0.22f}, {0.70f, 0.68f, 0.62f}, Bricks, 11},
    {"Planks", {0.52f, 0.36f, 0.22f}, {0.20f, 0.13f, 0.08f}, Planks, 12},
    {"Concrete", {0.62f, 0.62f, 0.60f}, {0.45f, 0.45f, 0.44f}, Concrete, 13},
    {"Cobbles", {0.50f, 0.48f, 0.45f}, {0.25f, 0.24f, 0.22f}, Cobbles, 14},
    {"Metal", {0.40f, 0.42f, 0.40f}, {0.22f, 0.23f, 0.22f}, Plates, 15},
    {"Plaster", {0.85f, 0.80f, 0.70f}, {0.70f, 0.65f, 0.55f}, Plaster, 16},
};

// One source serves the whole tile, row by row. Swapping the loops or splitting them across
// threads would hand the grain to other texels and change the files.
std::vector<float> Heights(const Surface& surface) {
  RandomSource grain(surface.seed);
  std::vector<float> heights(static_cast<size_t>(N) * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) heights[static_cast<size_t>(y) * N + x] = surface.height(x, y, grain);
  return heights;
}

// Adding N before the remainder wraps a neighbour just off the edge, since % keeps the sign in
// C++: -1 reads texel 63 and 64 reads texel 0.
float At(const std::vector<float>& heights, int x, int y) {
  return heights[static_cast<size_t>((y + N) % N) * N + static_cast<size_t>((x + N) % N)];
}

std::vector<uint8_t> ColorMap(const Surface& surface, const std::vector<float>& heights) {
  Texture2D texture(N, N, TextureFormat::RGB24, false);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float h = At(heights, x, y);
      // A height of 0.35 lies halfway between the two limits and gives an even mix of joint and
      // base.
      const Color c = Color::Lerp(surface.joint, surface.base, Mathf::InverseLerp(0.1f, 0.6f, h));
      const float shade = 0.85f + 0.15f * h;
      texture.SetPixel(x, y, {c.r * shade, c.g * shade, c.b * shade});
    }
  return ImageCodec::EncodeToJPG(texture, EditorTextures::QUALITY);
}

// Tangent-space normals from the height slopes (wrapping, so the tile repeats seamlessly).
std::vector<uint8_t> NormalMap(const std::vector<float>& heights) {
  constexpr float STRENGTH = 2.f;
  Texture2D texture(N, N, TextureFormat::RGB24, false);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // The slope spans both neighbours. With 0.1 on the left and 0.9 on the right, dx is 1.6 and
      // the normal leans left, to about (-0.85, 0, 0.53).
      const float dx = (At(heights, x + 1, y) - At(heights, x - 1, y)) * STRENGTH;
      const float dy = (At(heights, x, y + 1) - At(heights, x, y - 1)) * STRENGTH;
      const Vector3 n = Vector3(-dx, -dy, 1.f).normalized();
      // Components run from -1 to 1 and are packed into 0 to 1, so flat ground becomes (0.5, 0.5,
      // 1).
      texture.SetPixel(x, y, {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f});
    }
  return ImageCodec::EncodeToJPG(texture, EditorTextures::QUALITY);
}
}  // namespace

std::vector<EditorTextures::File> EditorTextures::Generate() {
  std::vector<File> files;
  for (const Surface& surface : SURFACES) {
    const std::vector<float> heights = Heights(surface);
    files.push_back({std::string(surface.name), ColorMap(surface, heights)});
    files.push_back({std::string(surface.name) + "_normal", NormalMap(heights)});
  }
  return files;
}

bool EditorTextures::WriteTo(const std::filesystem::path& folder) {
  return WriteGeneratedFiles(folder, Generate(), ".jpg", "EditorTextures");
}
