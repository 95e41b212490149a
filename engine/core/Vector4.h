/*
 * A value type of four floats, treated throughout as a plain 4D vector: w counts in lengths,
 * products and comparisons just as x, y and z do. Inline operators carry the component arithmetic,
 * and the named functions build on them. Moving between this type and Vector3 takes an explicit
 * conversion.
 */
#pragma once
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

struct Vector4 {
  float x = 0.f, y = 0.f, z = 0.f, w = 0.f;

  static const Vector4 zero, one;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  // w defaults to 0; pass 1 where a matrix should apply its translation to a point in homogeneous
  // coordinates.
  explicit constexpr Vector4(Vector3 v, float w = 0.f) : x(v.x), y(v.y), z(v.z), w(w) {}
  // Discards w without dividing by it, so (2, 4, 6, 2) becomes (2, 4, 6).
  explicit constexpr operator Vector3() const { return {x, y, z}; }

  // Indices 0 to 2 are x, y and z, and every other index is w; no range check is made.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  // Includes w, so a point carrying w = 1 measures longer than its x, y and z alone.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors shorter than 1e-5.
  Vector4 normalized() const;
  // Scales all four components together; it is not the divide by w of homogeneous coordinates.
  void Normalize() { *this = normalized(); }

  constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(Vector4 a, Vector4 b);
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  // Clamping t keeps the result between a and b; LerpUnclamped lets it run beyond them.
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // The step is a 4D distance, so a difference in w uses up part of it.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  // onNormal may have any usable length, since its square is divided out; a nearly zero one gives
  // zero.
  static Vector4 Project(Vector4 v, Vector4 onNormal);
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  // Picks each component separately, so the result can mix parts of a and b.
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
};

// Defined out here because the type must be complete before a constexpr object of it can exist.
inline constexpr Vector4 Vector4::zero{0.f, 0.f, 0.f, 0.f};
inline constexpr Vector4 Vector4::one{1.f, 1.f, 1.f, 1.f};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
// Negates w as well.
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Equal within a small tolerance on the squared distance.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
// The exact opposite of ==, tolerance included; a NaN component makes two vectors unequal, even a
// vector and its own copy.
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

// For logs and test failure messages.
std::ostream& operator<<(std::ostream& os, Vector4 v);
