#pragma once
#include "engine/core/Vector3.h"

// An axis-aligned box. Containment and overlap include the faces.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.f; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);

  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& bounds);
  // Grows the size by amount on every axis.
  void Expand(float amount);
  void Expand(Vector3 amount);

  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // The point itself when it is inside.
  Vector3 ClosestPoint(Vector3 point) const;
  float SqrDistance(Vector3 point) const;
  // The distance along the (normalised) direction to where the ray enters the box, 0 when
  // the origin is inside.
  bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
