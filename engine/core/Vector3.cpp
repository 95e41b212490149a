/*
 * Arithmetic on three-component float vectors: lengths, angles, projections, mirroring, and
 * several ways to move from one vector to another. ProjectOnPlane rests on Project, and
 * SlerpUnclamped uses both ProjectOnPlane and plain interpolation for inputs that give it no
 * usable direction. Nothing is remembered between calls except the velocity that SmoothDamp's
 * caller holds.
 */
#include "engine/core/Vector3.h"

#include <ostream>

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : zero;
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  // Arrival is judged on squares, so the root is taken for an actual step alone. A negative step
  // skips the reach test and moves away from target.
  if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  // Also avoids dividing by zero when either vector has no length.
  if (denominator < 1e-15f) return 0.f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The cross product stands at right angles to both vectors; its side relative to axis gives the
  // sign, while the size stays the full angle between them, not the angle around axis.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < Mathf::Epsilon) return zero;
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) scales
  // it by 6 / 4 and gives (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

// With a normal too short for Project, nothing is subtracted and v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - 2.f * Dot(normal, direction) * normal;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // Pulls the working target to within maxSpeed * smoothTime of current, which limits the speed;
  // the real one is kept for the overshoot test.
  target = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Never overshoot: arriving stops the spring.
  if (Dot(originalTarget - current, output - originalTarget) > 0.f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
  const float lengthA = a.magnitude(), lengthB = b.magnitude();
  // A vector this short has no dependable direction to turn, so the components are blended
  // instead.
  if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
  const Vector3 from = a / lengthA, to = b / lengthB;
  const float cosine = Mathf::Clamp(Dot(from, to), -1.f, 1.f);
  const float angle = std::acos(cosine);
  const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
  // Nearly parallel vectors leave almost nothing to build side from.
  if (angle < 1e-5f) return LerpUnclamped(from, to, t).normalized() * length;
  // The unit vector at right angles to from, in the plane that turns it onto to; for
  // opposite vectors any such direction will do, so take the one nearest to up.
  Vector3 side = to - from * cosine;
  if (side.sqrMagnitude() < 1e-10f) {
    // Projecting up would leave next to nothing when from points nearly along it, so right takes
    // over there.
    side = ProjectOnPlane(std::fabs(from.y) < 0.99f ? up : right, from);
  }
  side.Normalize();
  const float turned = angle * t;
  // From (2, 0, 0) to (0, 4, 0) at t = 0.5 this turns 45 degrees at length 3, giving about (2.12,
  // 2.12, 0).
  return (from * std::cos(turned) + side * std::sin(turned)) * length;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

std::ostream& operator<<(std::ostream& os, Vector3 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
