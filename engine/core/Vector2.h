/*
 * A small value type for 2D points and directions, passed by copy and usable in constant
 * expressions wherever no square root is needed. Named functions build on the component operators,
 * and the tolerant == serves comparisons. Longer routines are declared here and defined out of
 * line.
 */
#pragma once
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"

struct Vector2 {
  float x = 0.f, y = 0.f;

  static const Vector2 zero, one, up, down, left, right;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  // Index 0 is x and every other index is y; no range check is made.
  float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  // Enough for comparing lengths, and free of the square root that magnitude() pays for.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors shorter than 1e-5.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  // A t outside 0..1 runs past the ends: from 2 to 6 with t = 1.5, a component becomes 8.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Lands exactly on target once it is within reach; a negative maxDistanceDelta moves away from
  // it instead.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  // Unsigned, in degrees.
  static float Angle(Vector2 from, Vector2 to);
  // Positive when to lies counter-clockwise of from.
  static float SignedAngle(Vector2 from, Vector2 to);
  // Expects a unit normal, since its length is not divided out: (1, -1) against (0, 1) becomes (1,
  // 1).
  static Vector2 Reflect(Vector2 direction, Vector2 normal);
  // v turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  // The default deltaTime is read afresh at each call. currentVelocity is both input and output,
  // so use one variable per value being smoothed.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed = Mathf::Infinity, float deltaTime = Time::deltaTime);
};

// The constants are defined after the struct because a constexpr object needs a complete type,
// which Vector2 is not inside its own body.
inline constexpr Vector2 Vector2::zero{0.f, 0.f};
inline constexpr Vector2 Vector2::one{1.f, 1.f};
inline constexpr Vector2 Vector2::up{0.f, 1.f};
inline constexpr Vector2 Vector2::down{0.f, -1.f};
inline constexpr Vector2 Vector2::left{-1.f, 0.f};
inline constexpr Vector2 Vector2::right{1.f, 0.f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Equal within a small tolerance on the squared distance.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
// Follows the tolerance of ==, so equality does not chain: (0, 0) equals (0.000008, 0), which
// equals (0.000016, 0), yet the first and last differ.
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

// For logs and test failure messages.
std::ostream& operator<<(std::ostream& os, Vector2 v);
