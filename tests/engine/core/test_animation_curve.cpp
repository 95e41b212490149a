/*
 * Checks curve evaluation for straight segments and for eased ones built from flat keys. Both
 * kinds go through the same Evaluate, which depends on keys being ordered by time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationCurve.h"

namespace {
TEST(AnimationCurve, APolylineIsStraightBetweenItsPointsAndHoldsItsEndsOutside) {
  // Given out of order on purpose: 0.5 reads 0.8 only if the point at time 0 is moved first.
  const AnimationCurve curve = AnimationCurve::Polyline({{1.f, 0.6f}, {0.f, 1.f}, {2.f, 0.4f}});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.f) << "keys are sorted by time";
  struct Case {
    float time, value;
  };
  for (const Case c : {Case{-5.f, 1.f}, {0.f, 1.f}, {0.5f, 0.8f}, {1.f, 0.6f}, {1.5f, 0.5f}, {2.f, 0.4f}, {9.f, 0.4f}})
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f) << "at " << c.time;
  // NaN reads as the first key's value.
  EXPECT_FLOAT_EQ(curve.Evaluate(std::nanf("")), 1.f);
}

TEST(AnimationCurve, FlatTangentsEaseBetweenKeysAndAnEmptyCurveReadsZero) {
  AnimationCurve curve;
  EXPECT_FLOAT_EQ(curve.Evaluate(3.f), 0.f);
  curve.AddKey({0.f, 0.f});
  curve.AddKey({1.f, 1.f});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f) << "symmetric ease";
  // A smooth ease, 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(curve.Evaluate(0.25f), 0.15625f, 1e-6f) << "slow near a flat key";
  // AddKey returns the key's index, or -1 when it refuses a time that is NaN.
  EXPECT_EQ(curve.AddKey({1.f, 2.f}), 1) << "a key at the same time replaces the old one";
  EXPECT_EQ(curve.length(), 2);
  EXPECT_EQ(curve.AddKey({std::nanf(""), 0.f}), -1);
  EXPECT_EQ(curve.length(), 2);
}
}  // namespace
