/*
 * Arithmetic on two-component float vectors: unit length, distances, angles in degrees, mirroring,
 * and steps or springs toward a target. The functions keep no state of their own. SmoothDamp
 * passes its velocity back through a reference, so a caller keeps that variable alive from one
 * step to the next.
 */
#include "engine/core/Vector2.h"

#include <ostream>

Vector2 Vector2::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  // The zero test also keeps the division below from 0/0 when the step is negative. From (0, 0) to
  // (3, 4) with step 2, 25 > 4, so the result is (1.2, 1.6).
  if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.f;
  // Rounding can push the quotient just past 1 for parallel vectors, where acos would return NaN,
  // hence the clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The sign comes from the z part of the 3D cross product: from (1, 0) to (0, 1) it is 1, giving
  // +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  return direction - 2.f * Dot(normal, direction) * normal;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 originalTarget = target;
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector2 output = target + (change + temp) * decay;
  // Never overshoot: arriving stops the spring.
  if (Dot(originalTarget - current, output - originalTarget) > 0.f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
