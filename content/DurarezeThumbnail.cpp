/*
 * Paints the map's preview in three layers: shaded ground, then the footprints of the placed
 * objects, then the markers of flags and bases, so that a building can't hide a marker. Render
 * does this on a Canvas, which converts between metres on the map and pixels and gives up its
 * texture at the end. The ground colour comes from mixing four neighbouring pixels of the colour
 * map, turning the weights into a visible colour and scaling it by the light on the slope.
 */
#include "content/DurarezeThumbnail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "world/MapFolder.h"

namespace {
constexpr Color GRASS{0.38f, 0.55f, 0.24f};
constexpr Color FIELD{0.62f, 0.50f, 0.30f};
constexpr Color ROAD{0.60f, 0.58f, 0.54f};
constexpr Color ROCK{0.36f, 0.33f, 0.30f};
constexpr Color FLAG{0.96f, 0.94f, 0.86f};
constexpr Color OUTLINE{0.08f, 0.08f, 0.08f};
constexpr Color TEAM_COLORS[] = {{0.80f, 0.16f, 0.12f}, {0.16f, 0.32f, 0.82f}};
// At this scale the 750 x 500 m shown take 300 x 200 pixels.
constexpr float METRES_A_PIXEL = 2.5f;

class Canvas {
 public:
  Canvas() : texture_(MapFolder::THUMBNAIL_WIDTH, MapFolder::THUMBNAIL_HEIGHT, TextureFormat::RGB24, false) {}

  int width() const { return texture_.width(); }
  int height() const { return texture_.height(); }
  // Row 0 is the picture's bottom, the map's south.
  Vector2 PointOf(int x, int y) const {
    // The half takes the pixel's centre: in a picture 300 wide, x = 150 lies 1.25 m east of the
    // middle.
    return {(static_cast<float>(x) + 0.5f - static_cast<float>(width()) * 0.5f) * METRES_A_PIXEL,
            (static_cast<float>(y) + 0.5f - static_cast<float>(height()) * 0.5f) * METRES_A_PIXEL};
  }
  void Set(int x, int y, Color c) { texture_.SetPixel32(x, y, Color32(c)); }

  // Every pixel whose centre `inside` takes, within `reach` metres of `centre`.
  template <class Inside>
  void Fill(Vector2 centre, float reach, Color color, Inside&& inside) {
    const float half = static_cast<float>(width()) * 0.5f, halfHeight = static_cast<float>(height()) * 0.5f;
    // The box is cut to the picture, so a shape partly or wholly outside draws nothing beyond the
    // edge. `inside` gets offsets from `centre`, not map points.
    const int x0 = std::max(0, static_cast<int>(std::floor((centre.x - reach) / METRES_A_PIXEL + half)));
    const int x1 = std::min(width() - 1, static_cast<int>(std::floor((centre.x + reach) / METRES_A_PIXEL + half)));
    const int y0 = std::max(0, static_cast<int>(std::floor((centre.y - reach) / METRES_A_PIXEL + halfHeight)));
    const int y1 =
        std::min(height() - 1, static_cast<int>(std::floor((centre.y + reach) / METRES_A_PIXEL + halfHeight)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (inside(PointOf(x, y) - centre)) Set(x, y, color);
  }
  // A square marker of `size` pixels with a dark rim, at least visible whatever the scale.
  void Marker(Vector2 centre, int size, Color color) {
    const int cx = static_cast<int>(std::floor(centre.x / METRES_A_PIXEL + static_cast<float>(width()) * 0.5f));
    const int cy = static_cast<int>(std::floor(centre.y / METRES_A_PIXEL + static_cast<float>(height()) * 0.5f));
    // Size 5 gives r = 2: five coloured pixels across, seven with the rim. An even size comes out
    // one larger.
    const int r = size / 2;
    for (int y = cy - r - 1; y <= cy + r + 1; ++y)
      for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
        if (x < 0 || y < 0 || x >= width() || y >= height()) continue;
        const bool rim = std::abs(x - cx) > r || std::abs(y - cy) > r;
        Set(x, y, rim ? OUTLINE : color);
      }
  }
  // Moves the texture out, so the canvas must not be drawn on afterwards.
  Texture2D Take() { return std::move(texture_); }

 private:
  Texture2D texture_;
};

// The colour map between its pixels, as the terrain shader blends it.
Color SampleColorMap(const MapPicture& colorMap, Vector2 p) {
  // The reverse of the terrain's pixel layout, where columns grow to the west: x = 4.5 gives
  // 123.5, half of column 123 and half of 124.
  const float fc = static_cast<float>(MapPicture::GRID_SIZE / 2) - p.x / DurarezePlan::TERRAIN_SIZE;
  const float fr = static_cast<float>(MapPicture::GRID_SIZE / 2) - p.y / DurarezePlan::TERRAIN_SIZE;
  const int c = static_cast<int>(std::floor(fc)), r = static_cast<int>(std::floor(fr));
  const float u = fc - static_cast<float>(c), t = fr - static_cast<float>(r);
  const Color bottom = Color::LerpUnclamped(colorMap.At(c, r), colorMap.At(c + 1, r), u);
  const Color top = Color::LerpUnclamped(colorMap.At(c, r + 1), colorMap.At(c + 1, r + 1), u);
  return Color::LerpUnclamped(bottom, top, t);
}

Color GroundColor(Color paint) {
  const float rock = std::max(0.f, 1.f - paint.r - paint.g - paint.b);
  // Never below 1, since rock makes up a shortfall, so the division can't meet zero; a paint that
  // adds up to 1.1 is scaled back to 1.
  const float total = paint.r + paint.g + paint.b + rock;
  return (FIELD * paint.r + GRASS * paint.g + ROAD * paint.b + ROCK * rock) / total;
}

// Lit from the north-west, flat ground at full brightness; slopes are steepened four times
// so that gentle hills still show at this scale.
float Shade(Vector3 normal) {
  normal = Vector3(normal.x * 4.f, normal.y, normal.z * 4.f).normalized();
  const Vector3 light = Vector3(-1.f, 1.4f, 1.f).normalized();
  // An upright normal meets the light with just light.y, so dividing by it gives flat ground 0.35
  // + 0.65 = 1.
  const float flat = light.y;
  return Mathf::Clamp(0.35f + 0.65f * std::max(0.f, Vector3::Dot(normal, light)) / flat, 0.5f, 1.25f);
}

Color Scaled(Color c, float s) { return {Mathf::Clamp01(c.r * s), Mathf::Clamp01(c.g * s), Mathf::Clamp01(c.b * s)}; }
}  // namespace

Texture2D DurarezeThumbnail::Render(const DurarezePlan& plan, const MapPicture& colorMap, const MapGround& ground,
                                    const std::vector<PlacedObject>& objects) {
  Canvas canvas;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const Vector2 p = canvas.PointOf(x, y);
      canvas.Set(x, y, Scaled(GroundColor(SampleColorMap(colorMap, p)), Shade(ground.NormalAt(p.x, p.y, 3.f))));
    }

  for (const PlacedObject& object : objects) {
    const auto fp = DurarezeObjects::FootprintOf(object.templateName);
    if (fp.halfWidth <= 0.f) continue;
    const Vector2 centre(object.position.x, object.position.z);
    // At least half a pixel to either side, or a thin wall could fall between pixel centres and
    // vanish: 0.5 m becomes 1.25 m.
    const float halfWidth = std::max(fp.halfWidth * object.scale.x, METRES_A_PIXEL * 0.5f);
    const float halfDepth = std::max(fp.halfDepth * object.scale.z, METRES_A_PIXEL * 0.5f);
    const float yaw = object.rotation.y * Mathf::Deg2Rad;
    // Yaw turns clockwise from north: at 90 degrees `ahead` is (1, 0), east, and `right` is (0,
    // -1), south.
    const Vector2 right(std::cos(yaw), -std::sin(yaw)), ahead(std::sin(yaw), std::cos(yaw));
    const float reach = std::sqrt(halfWidth * halfWidth + halfDepth * halfDepth);
    if (fp.round)
      canvas.Fill(centre, reach, fp.mapColor, [&](Vector2 d) { return d.sqrMagnitude() <= halfWidth * halfWidth; });
    else
      canvas.Fill(centre, reach, fp.mapColor, [&](Vector2 d) {
        return std::abs(Vector2::Dot(d, right)) <= halfWidth && std::abs(Vector2::Dot(d, ahead)) <= halfDepth;
      });
  }

  for (const auto& flag : plan.flags) canvas.Marker(flag.centre, 5, FLAG);
  // Colours go by position, so the plan's first base is red and its second blue; further bases get
  // no marker.
  for (size_t i = 0; i < plan.bases.size() && i < std::size(TEAM_COLORS); ++i)
    canvas.Marker(plan.bases[i].centre, 7, TEAM_COLORS[i]);
  return canvas.Take();
}
