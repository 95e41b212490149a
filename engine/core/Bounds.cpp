/*
 * Holds a box as a centre and half-sizes, and answers containment, overlap, distance and ray
 * questions about it. Growing the box to take in a point or another box works on the two corners
 * and goes back through SetMinMax, while the queries derive the corners afresh and compare them
 * axis by axis.
 */
#include "engine/core/Bounds.h"

#include <utility>

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
  SetMinMax(Vector3::Min(min(), bounds.min()), Vector3::Max(max(), bounds.max()));
}

// Half the amount goes to each side: size 4 expanded by 2 has extents 2 + 1 = 3, so size 6.
void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 point) const {
  const Vector3 lo = min(), hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
         hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, min()), max()); }

float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
  const Vector3 d = direction.normalized();
  const Vector3 lo = min(), hi = max();
  float enter = 0.f, exit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces must start between them, and the division below would have no
    // usable result.
    if (d[axis] == 0.f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / d[axis];
    float t1 = (hi[axis] - origin[axis]) / d[axis];
    // A negative direction component meets the max face first, so the pair is put in entry, exit
    // order.
    if (t0 > t1) std::swap(t0, t1);
    // As enter starts at 0, a box wholly behind the origin fails below.
    enter = Mathf::Max(enter, t0);
    exit = Mathf::Min(exit, t1);
    if (enter > exit) return false;
  }
  distance = enter;
  return true;
}
