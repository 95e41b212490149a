/*
 * Checks seeded random drawing, both through separate RandomSource objects and through the static
 * Random calls. Equal seeds must replay equal sequences, ranges must reach but not pass their
 * bounds, and geometric draws must stay within their shapes. Seeds are fixed, so the draws do not
 * change from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <thread>
#include <vector>

#include "test_math_support.h"

namespace {

TEST(MathRandom, TheSameSeedGivesTheSameSequenceAndCopiesCarryOn) {
  RandomSource a(20211121), b(20211121), other(20211122);
  std::vector<float> first;
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const float value = a.value();
    first.push_back(value);
    EXPECT_EQ(value, b.value());
    // One draw could match by chance between two seeds, so a single difference anywhere in the 100
    // draws is enough.
    differs = differs || value != other.value();
  }
  EXPECT_TRUE(differs);

  // The copy takes over the state after 100 draws, so both objects give the same next number and
  // then run on separately.
  RandomSource copy = a;
  EXPECT_EQ(copy.Range(0, 1000000), a.Range(0, 1000000));
  a.InitState(20211121);
  for (float value : first) EXPECT_EQ(a.value(), value);

  Random::InitState(5);
  const int drawn = Random::Range(0, 1 << 30);
  // Source() returns a reference to the generator behind the static calls, so seeding it here
  // makes Random::Range repeat its draw.
  RandomSource& source = Random::Source();
  source.InitState(5);
  EXPECT_EQ(Random::Range(0, 1 << 30), drawn);
}

TEST(MathRandom, IntegerRangesHonourTheirBounds) {
  RandomSource r(1);
  std::set<int> exclusive, inclusive;
  for (int i = 0; i < 2000; ++i) {
    const int e = r.Range(-3, 2);
    ASSERT_GE(e, -3);
    ASSERT_LT(e, 2);
    exclusive.insert(e);
    const int n = r.RangeInclusive(-3, 2);
    ASSERT_GE(n, -3);
    ASSERT_LE(n, 2);
    inclusive.insert(n);
  }
  // 2000 draws over five or six values make a missing one practically impossible, so the sets show
  // that the whole range is reached.
  EXPECT_EQ(exclusive, (std::set<int>{-3, -2, -1, 0, 1}));
  EXPECT_EQ(inclusive, (std::set<int>{-3, -2, -1, 0, 1, 2}));
  EXPECT_EQ(r.Range(4, 4), 4);
  // An upper bound at or below the lower one leaves nothing to pick from, and the lower bound is
  // returned.
  EXPECT_EQ(r.Range(4, -10), 4);
  EXPECT_EQ(r.RangeInclusive(7, 7), 7);
  for (int i = 0; i < 100; ++i) {
    const int wide = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    // The full inclusive range holds 2^32 values, a count that does not fit in 32 bits; the call
    // only has to complete.
    r.RangeInclusive(INT_MIN, INT_MAX);
  }
}

TEST(MathRandom, FloatRangesIncludeBothEnds) {
  RandomSource r(99);
  float lowest = 1, highest = 0;
  // value() has 2^23 steps, so a few tens of millions of draws reach both ends.
  for (int i = 0; i < 1 << 25 && (lowest > 0 || highest < 1); ++i) {
    const float v = r.value();
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_EQ(lowest, 0.f);
  EXPECT_EQ(highest, 1.f);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Range(-2.5f, 0.1f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 0.1f);
  }
}

TEST(MathRandom, GeometricDrawsStayOnOrInsideTheirShapes) {
  RandomSource r(3);
  for (int i = 0; i < 500; ++i) {
    ASSERT_LE(r.insideUnitSphere().magnitude(), 1.f + 1e-6f);
    ASSERT_LE(r.insideUnitCircle().magnitude(), 1.f + 1e-6f);
    ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.f, 1e-5f);
    ASSERT_TRUE(IsUnit(r.rotation()));
  }
}

TEST(MathRandom, EachThreadHasItsOwnSource) {
  Random::InitState(42);
  // The expected value comes from a separate object, so the thread's own source is still at its
  // first draw when it is read below.
  const float expected = RandomSource(42).value();
  float otherThread = 0;
  std::thread([&] {
    Random::InitState(7);
    otherThread = Random::value();
  }).join();
  // join() has finished the other thread, so its result can be read without a race. Its seeding
  // with 7 must not have disturbed the sequence started here with 42.
  EXPECT_EQ(otherThread, RandomSource(7).value());
  EXPECT_EQ(Random::value(), expected);
}

}  // namespace
