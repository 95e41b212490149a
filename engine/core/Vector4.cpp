/*
 * The four-component versions of unit length, distance, stepping and projection, together with
 * text output; none of them keeps state.
 */
#include "engine/core/Vector4.h"

#include <ostream>

Vector4 Vector4::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : zero;
}

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  const Vector4 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  // Returning target itself avoids rounding drift on arrival and a division by zero when already
  // there.
  if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  // Too short a normal has no direction to project onto, and dividing by its square could
  // overflow.
  if (sqr < Mathf::Epsilon) return zero;
  return onNormal * (Dot(v, onNormal) / sqr);
}

std::ostream& operator<<(std::ostream& os, Vector4 v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
