/*
 * Works out the map's height and colour pictures from the plan, one pixel to a terrain vertex.
 * HeightMap and ColorMap walk the grid, turn the pixel into a ground point through PixelPoint and
 * ask Height or Paint for its value. Both of those work in layers, where a later step covers an
 * earlier one, so the order of the steps decides which feature wins where two overlap. Nothing is
 * kept between calls: a pixel depends on the plan and its own ground point.
 */
#include "content/DurarezeTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Mathf.h"

namespace {
// A colour holds the weights of ploughland, grass and hard ground; what they lack of 1 is rock.
// MEADOW adds up to 0.9 and so shows a tenth of rock, while ROCK has no weight at all.
constexpr Color MEADOW{0.05f, 0.85f, 0.f};
constexpr Color PLOUGHLAND{0.85f, 0.3f, 0.f};
constexpr Color STUBBLE{0.6f, 0.55f, 0.f};
constexpr Color WOODLAND{0.12f, 0.55f, 0.f};
constexpr Color TRAMPLED{0.55f, 0.4f, 0.f};
constexpr Color PAVING{0.1f, 0.1f, 0.9f};
constexpr Color ROCK{0.f, 0.f, 0.f};
// Bases are paved where the soldiers appear, so no crater digs the spawn line away.
constexpr float BASE_PAVING_RADIUS = 14.f;
constexpr float FLAG_YARD_RADIUS = 10.f;
constexpr float FIELD_VERGE = 3.f;
constexpr float RIM_TOP = 0.62f;

// 0 below edge0, 1 above edge1, a smooth step between.
float Ramp(float edge0, float edge1, float x) {
  const float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.f - 2.f * t);
}

// Centred noise in -0.5..0.5.
float Noise(float x, float y) { return Mathf::PerlinNoise(x, y) - 0.5f; }

uint32_t Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// The land's shape without its small bumps: what roads and pads are levelled to.
float Broad(Vector2 p) {
  const float meander = p.x - 22.f * std::sin(p.y / 130.f);
  const float valley = -0.17f * std::exp(-(meander / 105.f) * (meander / 105.f));
  const float along = (Mathf::Abs(p.x) - 215.f) / 52.f;
  // The two sides read the noise at different offsets so that the ridges don't mirror each other;
  // their crests vary around 0.3.
  const float ridgeHeight = 0.3f + 0.3f * Noise(p.y / 160.f + (p.x > 0.f ? 3.1f : 17.3f), 7.7f);
  const float ridge = ridgeHeight * std::exp(-along * along);
  const float hills = 0.24f * Noise(p.x / 170.f + 11.3f, p.y / 170.f + 4.9f);
  const float rim = 0.26f * Mathf::Max(Ramp(338.f, 375.f, Mathf::Abs(p.x)), Ramp(300.f, 375.f, Mathf::Abs(p.y)));
  return 0.3f + valley + ridge + hills + rim;
}

float RimFactor(Vector2 p) {
  return Mathf::Max(Ramp(345.f, 375.f, Mathf::Abs(p.x)), Ramp(315.f, 375.f, Mathf::Abs(p.y)));
}

Color FieldPaint(const DurarezePlan& plan, Vector2 p) {
  const float fx = (p.x - plan.fieldOrigin) / plan.fieldSide, fz = (p.y - plan.fieldOrigin) / plan.fieldSide;
  // Floor, not a cast, so that cells below the origin stay apart: at x = -350 fx is -0.08 and the
  // cell is -1, not 0.
  const float cx = std::floor(fx), cz = std::floor(fz);
  const float verge =
      Mathf::Min(Mathf::Min(fx - cx, 1.f - (fx - cx)), Mathf::Min(fz - cz, 1.f - (fz - cz))) * plan.fieldSide;
  if (verge < FIELD_VERGE) return MEADOW;
  // A field has one hash and so one crop. Six of the ten remainders give meadow, three ploughland
  // and one stubble.
  switch (Hash(static_cast<int>(cx), static_cast<int>(cz)) % 10) {
    case 6:
    case 7:
    case 8:
      return PLOUGHLAND;
    case 9:
      return STUBBLE;
    default:
      return MEADOW;
  }
}

// The height map's luminance (0..1) at a ground point.
float Height(const DurarezePlan& plan, Vector2 p) {
  const float broad = Broad(p);
  float h = broad + 0.036f * Noise(p.x / 38.f + 21.7f, p.y / 38.f + 9.1f);
  const auto road = plan.NearestRoad(p);
  // Takes the small bumps out under a road, not the slope: a 6 m road is fully smooth to 5 m from
  // its centre line and rough again at 17 m.
  h = Mathf::LerpUnclamped(h, broad, 1.f - Ramp(road.halfWidth + 2.f, road.halfWidth + 14.f, road.distance));
  const float village = Vector2::Distance(p, plan.village);
  h = Mathf::LerpUnclamped(h, Broad(plan.village),
                           0.6f * (1.f - Ramp(plan.villageRadius * 0.6f, plan.villageRadius, village)));
  // Pads come after the roads and the village and so override both. The default 25 m pad is flat
  // to 13.75 m and blends out by 25 m.
  for (const auto* sites : {&plan.bases, &plan.flags})
    for (const DurarezePlan::Site& site : *sites) {
      const float d = Vector2::Distance(p, site.centre);
      h = Mathf::LerpUnclamped(h, Broad(site.centre), 1.f - Ramp(site.padRadius * 0.55f, site.padRadius, d));
    }
  // Both edges of a side read the same pixels (the grid's last vertices wrap to the first),
  // so the rim ends at one height all round.
  const float edge = Mathf::Max(Mathf::Abs(p.x), Mathf::Abs(p.y));
  h = Mathf::LerpUnclamped(h, RIM_TOP, Ramp(360.f, DurarezePlan::HALF_EXTENT, edge));
  return Mathf::Clamp(h, 0.02f, 0.98f);
}

// The colour map's paint at a ground point; what lies on top is painted last.
Color Paint(const DurarezePlan& plan, Vector2 p) {
  const float shade = 1.f + 0.3f * Noise(p.x / 23.f + 5.3f, p.y / 23.f + 1.9f);
  Color c = Vector2::Distance(p, plan.village) < plan.villageRadius ? MEADOW : FieldPaint(plan, p);
  if (plan.InWood(p, 4.f)) c = WOODLAND;
  // Shaded before rock and paving go on, so those keep an even colour.
  c.r = Mathf::Clamp01(c.r * shade);
  c.g = Mathf::Clamp01(c.g * shade);
  c = Color::LerpUnclamped(c, ROCK, RimFactor(p));
  for (const DurarezePlan::Site& base : plan.bases) {
    const float d = Vector2::Distance(p, base.centre);
    if (d < BASE_PAVING_RADIUS)
      c = PAVING;
    else if (d < base.padRadius * 0.6f)
      c = TRAMPLED;
  }
  for (const DurarezePlan::Site& flag : plan.flags)
    if (Vector2::Distance(p, flag.centre) < FLAG_YARD_RADIUS) c = TRAMPLED;
  if (Vector2::Distance(p, plan.village) < plan.squareRadius) c = PAVING;
  const auto road = plan.NearestRoad(p);
  // Roads go last to stay unbroken across woods, pads and the rim.
  return Color::LerpUnclamped(c, PAVING, 1.f - Ramp(road.halfWidth - 0.5f, road.halfWidth + 1.5f, road.distance));
}

// Vertex (column, row) lies at local (125 - column, 125 - row) times the terrain's size.
Vector2 PixelPoint(int column, int row) {
  // Columns run west and rows south: pixel (0, 0) is the north-east corner at (375, 375).
  constexpr int HALF = MapPicture::GRID_SIZE / 2;
  return {DurarezePlan::TERRAIN_SIZE * static_cast<float>(HALF - column),
          DurarezePlan::TERRAIN_SIZE * static_cast<float>(HALF - row)};
}
}  // namespace

MapPicture DurarezeTerrain::HeightMap(const DurarezePlan& plan) {
  MapPicture picture(MapPicture::GRID_SIZE, MapPicture::GRID_SIZE);
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < picture.width; ++column) {
      const float h = Height(plan, PixelPoint(column, row));
      picture.pixels[static_cast<size_t>(row) * picture.width + column] = Color32(Color(h, h, h));
    }
  return picture;
}

MapPicture DurarezeTerrain::ColorMap(const DurarezePlan& plan) {
  MapPicture picture(MapPicture::GRID_SIZE, MapPicture::GRID_SIZE);
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < picture.width; ++column)
      picture.pixels[static_cast<size_t>(row) * picture.width + column] = Color32(Paint(plan, PixelPoint(column, row)));
  return picture;
}
