#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast hit. The pointers are valid for the frame of the query only.
struct RaycastHit {
  Vector3 point;
  // Faces the caster: for a mesh collider the normal of the hit triangle.
  Vector3 normal;
  // Along the ray from its origin; for a sphere cast, how far the sphere's centre travelled.
  float distance = 0.f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // The rigid body's transform when the collider has one, else the collider's own;
  // transform->root() is the hit entity.
  Transform* transform = nullptr;
  // Mesh colliders only: the hit triangle (index into the triangle list / 3), the
  // hit point's weights of its three corners and the texture coordinate they interpolate.
  // -1 and zeros on other colliders.
  int triangleIndex = -1;
  Vector3 barycentricCoordinate;
  Vector2 textureCoord;
};
