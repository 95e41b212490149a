#pragma once
#include "engine/core/Vector3.h"

// A half line from an origin along a direction of length 1.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  Ray() = default;
  // The direction is normalised; a zero one stays zero.
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
