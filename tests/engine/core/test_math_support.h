#pragma once
#include <cmath>

#include "engine/core/Math.h"

inline bool IsFinite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline bool IsUnit(Quaternion q) { return std::fabs(Quaternion::Dot(q, q) - 1.f) < 1e-5f; }

// Each component within tolerance, for results that carry float error above the vector ==.
inline bool Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}
