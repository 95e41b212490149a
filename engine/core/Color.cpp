/*
 * Converts colours between RGB and HSV and between float and byte channels, and prints both kinds.
 * Bytes made from a float colour are rounded, while interpolated bytes are truncated, so the two
 * paths can differ by one for the same value.
 */
#include "engine/core/Color.h"

#include <cmath>
#include <ostream>

namespace {

// NaN channels give 0 rather than an undefined conversion.
uint8_t ToByte(float channel) {
  if (std::isnan(channel)) return 0;
  return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.f));
}

uint8_t LerpByte(uint8_t x, uint8_t y, float t) {
  const float value = x + (y - x) * t;
  // A NaN t keeps the starting channel, since converting NaN to an integer is undefined.
  if (std::isnan(value)) return x;
  return static_cast<uint8_t>(Mathf::Clamp(value, 0.f, 255.f));
}

}  // namespace

Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.f) return {v, v, v, 1.f};
  const float sector = Mathf::Repeat(h, 1.f) * 6.f;
  // The clamp holds the index to the six cases even if rounding brings the sector up to 6.
  const int i = Mathf::Clamp(Mathf::FloorToInt(sector), 0, 5);
  // For h 0.5 the sector is 3 and f is 0, so q equals v and the result is {p, v, v}.
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
  switch (i) {
    case 0: return {v, t, p, 1.f};
    case 1: return {q, v, p, 1.f};
    case 2: return {p, v, t, 1.f};
    case 3: return {p, q, v, 1.f};
    case 4: return {t, p, v, 1.f};
    default: return {v, p, q, 1.f};
  }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
  const float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
  const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  const float delta = max - min;
  v = max;
  s = max > 0.f ? delta / max : 0.f;
  // Greys have no hue, and returning here avoids dividing by zero.
  if (delta <= 0.f) {
    h = 0.f;
    return;
  }
  float sector;
  if (max == rgb.r) {
    sector = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    sector = 2.f + (rgb.b - rgb.r) / delta;
  } else {
    sector = 4.f + (rgb.r - rgb.g) / delta;
  }
  // The red case can be negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about 0.917.
  h = Mathf::Repeat(sector / 6.f, 1.f);
  if (h >= 1.f) h = 0.f;
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

std::ostream& operator<<(std::ostream& os, Color32 c) {
  return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
