/*
 * Checks Vector2, Vector3 and Vector4: tolerant equality, normalising, the left-handed axes,
 * angles, projection, interpolation and damping. The vector == used in most expectations accepts
 * small differences itself, so single components are compared where that would hide an error. The
 * damping tests pass position and velocity from step to step, and the last of them also depends on
 * the global Time::deltaTime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "test_math_support.h"

namespace {

TEST(MathVector, EqualityToleratesTinyDifferencesAndTinyVectorsNormaliseToZero) {
  // A difference of 5e-6 still counts as equal and 2e-5 does not, so the limit lies between them.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3 + 5e-6f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3 + 2e-5f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1 + 5e-6f, 2));
  EXPECT_NE(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 2e-5f));

  EXPECT_EQ(Vector3(0, 9e-6f, 0).normalized(), Vector3::zero);
  // The component is checked alone because the tolerant == above would also accept an unchanged
  // 9e-6 as zero.
  EXPECT_EQ(Vector3(0, 9e-6f, 0).normalized().y, 0.f);
  EXPECT_EQ(Vector3(0, 2e-5f, 0).normalized(), Vector3::up);
  EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
  Vector3 v{0, 0, -7};
  v.Normalize();
  EXPECT_EQ(v, Vector3::back);
}

TEST(MathVector, ConstantsAndConversionsFollowTheLeftHandedFrame) {
  // The axes follow the cyclic order y x z = x, which here reads up, forward, right.
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1), Vector4(1, 2, 3, 1));
  EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
  EXPECT_EQ(-Vector3::one * 2.f / 4.f + Vector3(1, 1, 1), 0.5f * Vector3::one);
  EXPECT_EQ(Vector3(4, 5, 6)[2], 6);
}

TEST(MathVector, AnglesAreInDegreesAndSignedByTheAxis) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back * 3.f), 180, 1e-4f);
  // A zero vector has no direction, so the angle is 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-4f);
  // In 2D a counter-clockwise turn, from right to up, is positive.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-4f);
  EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(-1, 1)), 90, 1e-4f);
}

TEST(MathVector, ProjectionReflectionAndClamping) {
  const Vector3 v{3, 4, 5};
  // The length of the vector projected onto does not matter: up * 10 gives the same (0, 4, 0) as
  // up would.
  EXPECT_EQ(Vector3::Project(v, Vector3::up * 10.f), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3, 0, 5));
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(6, 0, -5));
  EXPECT_EQ(Vector3::Min(v, Vector3(4, 0, 5)), Vector3(3, 0, 5));
  // Lerp clamps t = 2 to 1 and stops at v; the unclamped form below goes on to twice v.
  EXPECT_EQ(Vector3::Lerp(Vector3::zero, v, 2), v);
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, v, 2), v * 2.f);
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 40), Vector3(0, 0, 10));
}

TEST(MathVector, SlerpTurnsDirectionAndBlendsLength) {
  // Direction and length blend separately: halfway between forward and right is 45 degrees, and
  // lengths 1 and 3 meet at 2. A straight lerp would give (1.5, 0, 0.5).
  EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right * 3.f, 0.5f),
            Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2.f);
  // Opposite directions have no single plane to turn in, so any unit vector at right angles to the
  // start is accepted.
  const Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
  ASSERT_TRUE(std::isfinite(half.x) && std::isfinite(half.y) && std::isfinite(half.z));
  EXPECT_NEAR(half.magnitude(), 1.f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.f, 1e-5f);
  // With no starting direction to turn from, the blend only grows the length along the target:
  // 0.25 of up.
  EXPECT_EQ(Vector3::Slerp(Vector3::zero, Vector3::up, 0.25f), Vector3(0, 0.25f, 0));
  EXPECT_EQ(Vector3::Slerp(Vector3::up, Vector3::right, 7), Vector3::right);
}

TEST(MathVector, SmoothDampArrivesAtTheTargetWithoutOvershoot) {
  Vector3 position{0, 0, 0}, velocity;
  const Vector3 target{10, -4, 2};
  float previous = Vector3::Distance(position, target);
  for (int step = 0; step < 500; ++step) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
    const float distance = Vector3::Distance(position, target);
    // The distance may not grow from one step to the next, apart from float error; passing the
    // target and swinging back would fail here.
    ASSERT_LE(distance, previous + 1e-5f);
    previous = distance;
  }
  EXPECT_EQ(position, target);
  EXPECT_LT(velocity.magnitude(), 1e-3f);

  Vector3 slow, slowVelocity;
  for (int step = 0; step < 10; ++step) {
    const Vector3 next = Vector3::SmoothDamp(slow, target, slowVelocity, 0.1f, 5.f, 0.02f);
    // The speed limit of 5 allows at most 5 * 0.02 = 0.1 of movement per step, however far the
    // target is.
    EXPECT_LE(Vector3::Distance(next, slow), 5.f * 0.02f + 1e-5f);
    slow = next;
  }

  // This call passes no time step, so the elapsed time comes from Time::deltaTime, which must be
  // set first. 200 steps of 0.05 give 10 seconds to settle.
  Time::deltaTime = 0.05f;
  Vector2 flat, flatVelocity;
  for (int step = 0; step < 200; ++step) flat = Vector2::SmoothDamp(flat, Vector2(1, 1), flatVelocity, 0.2f);
  EXPECT_EQ(flat, Vector2(1, 1));
  // The field is global, so the 0.05 must not stay behind for other tests in the same process.
  Time::deltaTime = 0;
}

}  // namespace
