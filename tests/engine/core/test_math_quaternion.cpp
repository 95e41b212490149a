/*
 * Checks Quaternion by what its rotations do to vectors and by comparing rotations built in
 * different ways. Euler, axis-angle, look and from-to constructions are tied to one another, so a
 * change of handedness or axis order shows up in several tests. Degenerate input (zero vectors,
 * parallel directions, the zero quaternion) must still give finite results. Interpolation is
 * checked for path, speed and clamping, and its end is compared bit for bit with QuaternionArc.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/QuaternionArc.h"
#include "test_math_support.h"

namespace {

// One table row: rotating input by the Euler angles, in degrees, must give expected.
struct Turn {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(MathQuaternion, EulerAnglesTurnLeftHandedAboutZThenXThenY) {
  // Positive yaw turns forward to the right and positive pitch turns it down. In the (90, 90, 0)
  // row, the x turn takes up to forward, then the y turn takes forward to right.
  const Turn cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},
      {{0, -90, 0}, Vector3::forward, Vector3::left},
      {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{-90, 0, 0}, Vector3::forward, Vector3::up},
      {{0, 0, 90}, Vector3::right, Vector3::up},
      {{0, 180, 0}, Vector3::right, Vector3::left},
      // The order shows when two axes combine: z first, then x, then y.
      {{90, 90, 0}, Vector3::up, Vector3::right},
      {{0, 90, 90}, Vector3::up, Vector3::forward},
      {{90, 0, 90}, Vector3::right, Vector3::forward},
  };
  for (const Turn& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
  }
  // In a product the rightmost factor acts first, so z stands last and y first.
  EXPECT_EQ(Quaternion::Euler(10, 20, 30),
            Quaternion::Euler(0, 20, 0) * Quaternion::Euler(10, 0, 0) * Quaternion::Euler(0, 0, 30));
}

TEST(MathQuaternion, EulerAnglesReadBackWrappedIntoZeroTo360) {
  // At a pitch of 90, yaw and roll turn about the same axis and only their combination can be
  // recovered; the (90, 45, 0) row expects all of it in yaw, with roll 0.
  const std::pair<Vector3, Vector3> cases[] = {
      {{-30, 370, 0}, {330, 10, 0}},  {{10, 20, 30}, {10, 20, 30}},   {{0, -90, 0}, {0, 270, 0}},
      {{-90, 0, 0}, {270, 0, 0}},     {{90, 45, 0}, {90, 45, 0}},     {{360, 720, -360}, {0, 0, 0}},
      {{-10, -20, -30}, {350, 340, 330}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    const Vector3 e = Quaternion::Euler(input).eulerAngles();
    EXPECT_TRUE(Near(e, expected, 1e-3f)) << testing::PrintToString(e);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.f);
      // The upper bound is strict. Adding 360 to a tiny negative angle can round to exactly 360 in
      // float, which would break it.
      EXPECT_LT(e[i], 360.f);
    }
  }
}

TEST(MathQuaternion, EulerAnglesRoundTripToTheSameRotationEverywhere) {
  for (float x = -180; x <= 180; x += 22.5f) {
    for (float y = -180; y <= 180; y += 30) {
      for (float z = -180; z <= 180; z += 45) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        // Rotations are compared, not angles, because different triples can mean one rotation:
        // (180, 0, 0) equals (0, 180, 180). The grid also lands on pitches of -90 and 90.
        EXPECT_EQ(Quaternion::Euler(q.eulerAngles()), q) << x << " " << y << " " << z;
      }
    }
  }
}

TEST(MathQuaternion, AngleAxisMatchesEulerAndRoundTrips) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
  // The axis need not be of unit length; a zero axis, which gives no direction to turn about,
  // yields identity.
  EXPECT_EQ(Quaternion::AngleAxis(-45, Vector3::right * 3.f), Quaternion::Euler(-45, 0, 0));
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity);

  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(120, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120, 1e-3f);
  EXPECT_EQ(axis, Vector3(1, 2, 3).normalized());
  // No turn means no particular axis, so right is reported by convention and callers still get a
  // unit vector.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(axis, Vector3::right);
}

TEST(MathQuaternion, LookRotationOfZeroOrVerticalDirectionsIsDefined) {
  // Pairs are forward, up. In most of them the two are parallel or one is zero, so their cross
  // product gives no usable right axis and another must be chosen. The 1e-7 row is almost vertical
  // rather than exactly so.
  const std::pair<Vector3, Vector3> cases[] = {
      {Vector3::zero, Vector3::up},   {Vector3::up, Vector3::up},     {Vector3::down, Vector3::up},
      {Vector3::up * 1e-3f, Vector3::up}, {Vector3::forward, Vector3::zero}, {Vector3::back, Vector3::back},
      {Vector3(0, 1, 1e-7f), Vector3::up}, {Vector3(2, -5, 1), Vector3::zero},
  };
  for (const auto& [forward, up] : cases) {
    SCOPED_TRACE(testing::PrintToString(forward) + " up " + testing::PrintToString(up));
    const Quaternion q = Quaternion::LookRotation(forward, up);
    ASSERT_TRUE(IsFinite(q));
    EXPECT_TRUE(IsUnit(q));
    // The vector == has a tolerance, but up * 1e-3 lies well above it, so that short vector still
    // has to be treated as a real direction.
    const Vector3 expected = forward == Vector3::zero ? Vector3::forward : forward.normalized();
    EXPECT_TRUE(Near(q * Vector3::forward, expected));
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Straight up or down only pitches: the right axis stays.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::right, Vector3::right));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down) * Vector3::right, Vector3::right));
}

TEST(MathQuaternion, LookRotationKeepsUpAsUprightAsPossible) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3(0, -1, 1)), Quaternion::Euler(45, 0, 0));
  // The second argument sets the roll: looking forward with right as up tips the view on its side.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::right));
  const Vector3 dir = Vector3(3, 1, -2).normalized();
  const Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_TRUE(Near(q * Vector3::forward, dir));
  // With the default up there is no roll: the right axis stays level, and up points into the upper
  // half even though the view is tilted.
  EXPECT_NEAR((q * Vector3::right).y, 0.f, 1e-6f);
  EXPECT_GT((q * Vector3::up).y, 0.f);
}

TEST(MathQuaternion, FromToRotationTurnsOneDirectionOntoAnother) {
  // Only direction matters, so up onto up * 4 is no turn. Opposite directions have a zero cross
  // product, and an axis must be picked for them.
  const std::pair<Vector3, Vector3> cases[] = {
      {Vector3::forward, Vector3::right}, {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)}, {Vector3::up, Vector3::up * 4.f},
      {Vector3::forward, Vector3::back},  {Vector3::up, Vector3::down},             {Vector3(1, 1, 0), Vector3(-2, -2, 0)},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(testing::PrintToString(from) + " to " + testing::PrintToString(to));
    const Quaternion q = Quaternion::FromToRotation(from, to);
    ASSERT_TRUE(IsFinite(q));
    EXPECT_TRUE(Near(q * from.normalized(), to.normalized()));
  }
  // Opposite horizontal directions turn about up.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::forward, Vector3::back), Quaternion::Euler(0, 180, 0));
  // A zero vector has no direction to turn from, so nothing is turned.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(MathQuaternion, InterpolationIsDefinedForDegenerateInput) {
  const Quaternion q = Quaternion::Euler(20, 40, 60);
  // Negating all four components gives the same rotation. Blending without first matching signs
  // would cancel out: 0.5 * q + 0.5 * -q is zero.
  const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  const Quaternion zeroQ{0, 0, 0, 0};
  const Quaternion yaw180 = Quaternion::Euler(0, 180, 0);
  for (float t : {0.f, 0.3f, 0.5f, 1.f}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Quaternion::Slerp(q, negated, t), q);
    EXPECT_EQ(Quaternion::Lerp(q, negated, t), q);
    EXPECT_EQ(Quaternion::Slerp(q, q, t), q);
    // A zero quaternion at either end or both, and a half turn whose two ways round are equally
    // long, must still blend to a unit rotation.
    for (const Quaternion& r : {Quaternion::Slerp(zeroQ, q, t), Quaternion::Lerp(q, zeroQ, t),
                                Quaternion::SlerpUnclamped(zeroQ, zeroQ, t), Quaternion::Slerp(Quaternion::identity, yaw180, t)}) {
      EXPECT_TRUE(IsFinite(r));
      EXPECT_TRUE(IsUnit(r));
    }
  }
  EXPECT_EQ(Quaternion::Normalize(zeroQ), Quaternion::identity);
  // Halfway to a half turn could be +90 or -90; +90 is the expected choice.
  EXPECT_EQ(Quaternion::Slerp(Quaternion::identity, yaw180, 0.5f), Quaternion::Euler(0, 90, 0));
}

TEST(MathQuaternion, SlerpMovesAtConstantAngularSpeedAndLerpClamps) {
  const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(80, 130, -20);
  const float total = Quaternion::Angle(a, b);
  for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
    // The angle covered grows in proportion to t: a quarter of t means a quarter of the total.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), total * t, 1e-2f);
  }
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.f), b);
  EXPECT_EQ(Quaternion::Lerp(a, b, -1.f), a);
  // Unclamped, t = 2 goes twice the 20 degrees between 10 and 30.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, Quaternion::Euler(0, 30, 0), 2.f)), 40.f, 1e-3f);
  // Slerp takes the shorter way round: from 170 to -170 passes 180.
  EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0), 0.5f),
            Quaternion::Euler(0, 180, 0));
}

// A slerp that ends (a layer of whole weight, a finished fade) skips the arc's sines; the
// poses it feeds must not move by a bit, nor a zero change its sign.
TEST(MathQuaternion, SlerpToItsEndGivesTheArcsEndToTheBit) {
  const Quaternion q = Quaternion::Euler(-30, 10, 0);
  // The pairs mix signed zeros, negative dot products (identity against a w of -0.8), a start of
  // length 2, a zero start, and ends only 0.5 and 3.6 degrees away, so that a shortcut has to
  // match the arc in each situation.
  const std::pair<Quaternion, Quaternion> pairs[] = {
      {Quaternion::identity, Quaternion::Euler(0, 90, 0)},
      {Quaternion::identity, {-0.f, 0.6f, -0.f, -0.8f}},
      {{-0.f, 0.f, -0.f, 1.f}, {-0.f, 0.6f, -0.f, 0.8f}},
      {q, Quaternion::identity},
      {{-0.5f, -0.5f, -0.5f, 0.5f}, {0.f, -0.f, 0.f, 1.f}},
      {q, {-q.x, -q.y, -q.z, -q.w}},
      {{0.f, 0.f, 0.f, 2.f}, {0.3f, 0.f, -0.f, 0.9f}},
      {Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0)},
      {q, Quaternion::Euler(-30.5f, 10, 0)},
      {q, Quaternion::Euler(-33.6f, 10, 0)},
      {{0, 0, 0, 0}, q},
      {Quaternion::Euler(80, 130, -20), Quaternion::Euler(-75, 20, 160)},
  };
  // Raw bits are compared because float equality treats 0 and -0 as equal, and the quaternion ==
  // is looser still.
  const auto bits = [](Quaternion r) {
    std::array<uint32_t, 4> b;
    std::memcpy(b.data(), &r, sizeof(b));
    return b;
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(::testing::Message() << a << " to " << b);
    EXPECT_EQ(bits(Quaternion::Slerp(a, b, 1.f)), bits(QuaternionArc(a, b).At(1.f)));
    // t above 1 is clamped, so 3 must give the same bits as the end of the arc.
    EXPECT_EQ(bits(Quaternion::Slerp(a, b, 3.f)), bits(QuaternionArc(a, b).At(1.f)));
  }
}

TEST(MathQuaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0));
  // 200 is more than the 90 left, so the turn stops at the target instead of passing it.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(MathQuaternion, InverseAngleAndEqualityAgreeOnRotations) {
  const Quaternion q = Quaternion::Euler(33, -71, 12);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
  // q and its negation compare equal because they turn vectors alike. The extra parentheses keep
  // the macro from splitting the braces at their commas.
  EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
  EXPECT_NE(q, Quaternion::Euler(33, -70, 12));
  // An angle taken from acos of a float dot product would miss this. The cosine of half the angle
  // is about 1 - 9.5e-8, which rounds to two float steps below 1 and reads back as about 0.056
  // degrees.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0, 0.05f)), 0.05f, 1e-4f);
  // 350 to 20 crosses zero, so the angle is 30, not 330.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 20, 0)), 30.f, 1e-3f);
}

}  // namespace
