/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, with conversions
 * between them. Going from bytes to floats is implicit, but going back must be written out because
 * it clamps and rounds. Arithmetic on the float colour treats alpha like the other channels and
 * does not clamp, so results can leave 0..1 until they are converted to bytes.
 */
#pragma once
#include <cstdint>
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector4.h"

// Linear RGBA in 0..1 (components may leave that range in arithmetic).
struct Color {
  // A default colour is opaque black, not transparent.
  float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.f) : r(r), g(g), b(b), a(a) {}
  // The vector's w carries alpha. Both vector conversions are explicit, so a colour does not turn
  // into a vector by accident.
  explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  // There is no range check: an index other than 0, 1 or 2 reaches alpha.
  float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

  // Perceived brightness.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out, so a faint but bright colour still reports its brightness.
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  // A t outside 0..1 extrapolates: from 0.2 to 0.6 at t 1.5 gives 0.8. Lerp clamps t first.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

  // Hue, saturation and value in 0..1; alpha 1.
  static Color HSVToRGB(float h, float s, float v);
  static void RGBToHSV(Color rgb, float& h, float& s, float& v);
};

// The constants are defined here because Color is not a complete type inside its own body, where a
// constexpr member of that type could not be initialised.
inline constexpr Color Color::white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Color::black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color Color::red{1.f, 0.f, 0.f, 1.f};
inline constexpr Color Color::green{0.f, 1.f, 0.f, 1.f};
inline constexpr Color Color::blue{0.f, 0.f, 1.f, 1.f};
// These are 235/255 and 4/255, so this yellow is slightly warmer than (1, 1, 0).
inline constexpr Color Color::yellow{1.f, 0.921568632f, 0.0156862754f, 1.f};
inline constexpr Color Color::cyan{0.f, 1.f, 1.f, 1.f};
inline constexpr Color Color::magenta{1.f, 0.f, 1.f, 1.f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr Color Color::clear{0.f, 0.f, 0.f, 0.f};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scaling also scales alpha, so halving an opaque colour leaves it at alpha 0.5.
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return x * s; }
constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
constexpr Color& operator+=(Color& x, Color y) { return x = x + y; }
constexpr Color& operator-=(Color& x, Color y) { return x = x - y; }
constexpr Color& operator*=(Color& x, Color y) { return x = x * y; }
constexpr Color& operator*=(Color& x, float s) { return x = x * s; }
// Equal within the vector tolerance over all four components.
constexpr bool operator==(Color x, Color y) { return Vector4(x) == Vector4(y); }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

// Eight bits a channel, 0..255.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
  // Each channel clamped to 0..1, times 255, rounded to nearest (half to even).
  explicit Color32(Color c);
  // Dividing by 255 rather than 256 maps 255 to exactly 1.
  constexpr operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

  // Channels are truncated towards zero.
  static Color32 Lerp(Color32 x, Color32 y, float t);
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);
};

// Bytes are compared exactly, unlike the float colour's comparison with a tolerance.
constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

// For logs and test failure messages.
std::ostream& operator<<(std::ostream& os, Color c);
std::ostream& operator<<(std::ostream& os, Color32 c);
