/*
 * Checks the scalar functions of Mathf against literal expected values, with ties, NaN, infinity,
 * equal ends and negative input beside the ordinary cases. Tables drive the rounding, angle and
 * power-of-two tests. The damping test instead feeds value and velocity back in for 300 steps, and
 * the noise test sweeps a grid and keeps the extremes it meets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "test_math_support.h"

namespace {

TEST(MathMathf, RoundingIsHalfToEven) {
  // An exact tie goes to the even neighbour, while the floats just beside 2.5 go to the nearer
  // side. 8388609 is 2^23 + 1, where floats have no fraction bits left: floor(x + 0.5) would round
  // the sum up to 8388610.
  const std::pair<float, float> cases[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2}, {-0.5f, 0},
      {2.4999998f, 2}, {2.5000002f, 3}, {-1.2f, -1}, {7.f, 7}, {1e9f, 1e9f}, {8388609.f, 8388609.f},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(Mathf::Round(input), expected) << input;
    EXPECT_EQ(Mathf::RoundToInt(input), static_cast<int>(expected)) << input;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  // Out-of-range input saturates instead of converting undefinedly.
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
  EXPECT_EQ(Mathf::FloorToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::CeilToInt(-Mathf::Infinity), INT_MIN);
}

TEST(MathMathf, AnglesWrapTheShortWayRound) {
  // Rows are current, target, expected. From 10 to 350 is 340 forwards, so the short way is -20. A
  // half turn comes out as +180 whichever sign the target has.
  const std::tuple<float, float, float> deltas[] = {
      {0, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 0, 0}, {-30, 330, 0}, {0, 190, -170},
  };
  for (const auto& [current, target, expected] : deltas) {
    const float d = Mathf::DeltaAngle(current, target);
    EXPECT_NEAR(d, expected, 1e-4f) << current << " -> " << target;
    EXPECT_GE(d, -180.f);
    EXPECT_LE(d, 180.f);
  }
  // The result carries on from the first angle without wrapping: 350 + 20 * 0.5 is 360, not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  // A step of 50 exceeds the remaining 20, so the target comes back as given, 10 rather than 370.
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(MathMathf, RepeatPingPongAndInterpolation) {
  EXPECT_NEAR(Mathf::Repeat(7.5f, 3), 1.5f, 1e-5f);
  EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, 1e-5f);
  EXPECT_NEAR(Mathf::PingPong(4, 3), 2, 1e-5f);
  // The period is twice the length: 7 lies 1 into the second period of 6, while 4 above is on the
  // way back, 6 - 4 = 2.
  EXPECT_NEAR(Mathf::PingPong(7, 3), 1, 1e-5f);
  EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  // Equal ends leave a zero-length range to divide by; the answer is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(0, -2, 3), -2);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-0.5f, 0.f, 1.f), 0);
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Min({3.f, -1.f, 2.f}), -1);
  EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
  EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.f, 1.0001f));
}

TEST(MathMathf, SmoothDampArrivesAndHoldsStill) {
  float value = 0, velocity = 0;
  for (int step = 0; step < 300; ++step) {
    value = Mathf::SmoothDamp(value, 5, velocity, 0.5f, Mathf::Infinity, 0.02f);
    ASSERT_LE(value, 5.f);
  }
  EXPECT_NEAR(value, 5.f, 1e-5f);
  EXPECT_NEAR(velocity, 0.f, 1e-4f);
  // No time passing leaves it where it is, with no NaN.
  float still = 1, stillVelocity = 0;
  EXPECT_EQ(Mathf::SmoothDamp(still, 1, stillVelocity, 0.3f, Mathf::Infinity, 0.f), 1.f);
  EXPECT_EQ(stillVelocity, 0.f);
  float angle = 350, angleVelocity = 0;
  for (int step = 0; step < 300; ++step) angle = Mathf::SmoothDampAngle(angle, 20, angleVelocity, 0.2f, 1000, 0.02f);
  // The short way from 350 to 20 runs up through 360, so the result is compared modulo a full
  // turn.
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 20), 0, 1e-3f);
}

TEST(MathMathf, PerlinNoiseIsRepeatableBoundedAndPeriodic) {
  float lowest = 1, highest = 0;
  for (float x = -3.f; x < 40.f; x += 0.37f) {
    for (float y = -5.f; y < 40.f; y += 0.41f) {
      const float n = Mathf::PerlinNoise(x, y);
      lowest = std::min(lowest, n);
      highest = std::max(highest, n);
      // The pattern repeats every 256 units on both axes. The tolerance covers fraction bits lost
      // when 256 is added to a small coordinate.
      ASSERT_NEAR(Mathf::PerlinNoise(x + 256.f, y - 256.f), n, 1e-3f);
    }
  }
  EXPECT_GE(lowest, 0.f);
  EXPECT_LE(highest, 1.f);
  // It varies over most of the range rather than sitting near the middle.
  EXPECT_LT(lowest, 0.25f);
  EXPECT_GT(highest, 0.75f);
  // Whole-number coordinates land on the exact midpoint, and NaN input below gives the same value.
  EXPECT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
  EXPECT_EQ(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f, 2.7f));
  EXPECT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}

TEST(MathMathf, PowersOfTwo) {
  // Rows are value, is a power, next, closest. 5 is nearer to 4 than to 8, but 6 is 2 away from
  // both and the tie goes up to 8. Zero and negatives give 0.
  const std::tuple<int, bool, int, int> cases[] = {
      {0, false, 0, 0}, {1, true, 1, 1}, {5, false, 8, 4}, {6, false, 8, 8}, {64, true, 64, 64}, {100, false, 128, 128}, {-4, false, 0, 0},
  };
  for (const auto& [value, isPower, next, closest] : cases) {
    EXPECT_EQ(Mathf::IsPowerOfTwo(value), isPower) << value;
    EXPECT_EQ(Mathf::NextPowerOfTwo(value), next) << value;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(value), closest) << value;
  }
}

}  // namespace
