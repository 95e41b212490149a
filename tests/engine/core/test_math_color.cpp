/*
 * Checks colour conversion between floats and bytes, between RGB and HSV, and the arithmetic on
 * colours. Conversions are run both ways, so each direction is checked against the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "test_math_support.h"

namespace {

TEST(MathColor, Color32RoundsEachChannelToTheNearestStep) {
  const std::pair<float, uint8_t> cases[] = {
      {0.f, 0}, {1.f, 255}, {0.5f, 128}, {1.f / 255.f, 1}, {0.2f, 51}, {0.998f, 254}, {-0.5f, 0}, {3.f, 255}, {2.5f / 255.f, 2}, {NAN, 0},
  };
  for (const auto& [channel, expected] : cases) {
    EXPECT_EQ(Color32(Color(channel, 0, 0, 1)).r, expected) << channel;
  }
  // Each byte value must survive the trip through float unchanged.
  for (int i = 0; i < 256; ++i) {
    const Color32 c(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 7);
    EXPECT_EQ(Color32(Color(c)), c);
  }
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
  // Interpolation drops the fraction, so 127.5 gives 127 here where the conversion above gives
  // 128; a factor above 1 is clamped.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(127, 50, 5, 127));
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 3.f), Color32(255, 100, 10, 255));
}

TEST(MathColor, HsvRoundTripsAndKnownHues) {
  const std::tuple<Color, float, float, float> known[] = {
      {Color::red, 0, 1, 1},     {Color::green, 1 / 3.f, 1, 1}, {Color::blue, 2 / 3.f, 1, 1},
      {Color::white, 0, 0, 1},   {Color::black, 0, 0, 0},       {Color(0.5f, 0.25f, 0.5f), 5 / 6.f, 0.5f, 0.5f},
  };
  for (const auto& [rgb, h, s, v] : known) {
    SCOPED_TRACE(testing::PrintToString(rgb));
    float hh, ss, vv;
    Color::RGBToHSV(rgb, hh, ss, vv);
    EXPECT_NEAR(hh, h, 1e-5f);
    EXPECT_NEAR(ss, s, 1e-5f);
    EXPECT_NEAR(vv, v, 1e-5f);
    EXPECT_EQ(Color::HSVToRGB(h, s, v), rgb);
  }
  for (float r = 0; r <= 1; r += 0.2f) {
    for (float g = 0; g <= 1; g += 0.25f) {
      for (float b = 0; b <= 1; b += 0.3f) {
        float h, s, v;
        Color::RGBToHSV({r, g, b}, h, s, v);
        EXPECT_GE(h, 0.f);
        EXPECT_LT(h, 1.f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(r, g, b)) << r << " " << g << " " << b;
      }
    }
  }
  // Hue wraps, so 1 is red again, though the conversion itself stays below 1.
  EXPECT_EQ(Color::HSVToRGB(1.f, 1, 1), Color::red);
}

TEST(MathColor, ArithmeticLerpAndBrightness) {
  EXPECT_EQ(Color::gray, Color::grey);
  EXPECT_EQ(Color::clear.a, 0);
  // Sums are not clamped, and alpha adds up like the other channels.
  EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
  EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::white * Color::cyan, Color::cyan);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_NEAR(Color::white.grayscale(), 1.f, 1e-6f);
  EXPECT_NE(Color(1, 1, 1, 1), Color(1, 1, 1, 0.999f));
}

}  // namespace
