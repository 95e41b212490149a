/*
 * A value type for 3D points, directions and scales, passed by copy, with the operators and
 * geometric helpers that work on it. Simple component work is constexpr and inline, while routines
 * needing roots or trigonometry are mostly defined out of line. Conversions to and from Vector2
 * must be written out, so a z is not lost or invented unnoticed. Lerp and Slerp clamp t and hand
 * over to their unclamped forms.
 */
#pragma once
#include <cmath>
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

// Left-handed: x right, y up, z forward.
struct Vector3 {
  float x = 0.f, y = 0.f, z = 0.f;

  static const Vector3 zero, one, up, down, left, right, forward, back;
  static const Vector3 positiveInfinity, negativeInfinity;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  // Places a 2D pair on the plane z = 0.
  constexpr Vector3(float x, float y) : x(x), y(y), z(0.f) {}
  explicit constexpr Vector3(Vector2 v, float z = 0.f) : x(v.x), y(v.y), z(z) {}
  // Drops z.
  explicit constexpr operator Vector2() const { return {x, y}; }

  // Index 0 is x, 1 is y, and every other index is z; no range check is made.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors shorter than 1e-5.
  Vector3 normalized() const;
  // A vector too short to have a direction becomes zero here, so a unit length afterwards is not
  // guaranteed.
  void Normalize() { *this = normalized(); }

  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // In our left-handed frame Cross(up, forward) is right.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Swapping a and b negates the result, and parallel vectors give zero. For (0, 1, 0) and (0,
    // 0, 1), x is 1 * 1 - 0 * 0 = 1 and the rest are 0.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  static float Magnitude(Vector3 v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
  static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  // Exact at t = 0; a t beyond 0..1 extrapolates along the same line.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Moves by a distance, unlike Lerp, which moves by a fraction, so repeated calls with a positive
  // step reach target exactly.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Unsigned, in degrees; 0 when either vector is zero.
  static float Angle(Vector3 from, Vector3 to);
  // Positive when turning from onto to is clockwise seen from the tip of axis
  // (SignedAngle(forward, right, up) == 90).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // The part of v along onNormal, which need not be unit length.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // What remains of v once its part along planeNormal is removed.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // planeNormal-style scaling does not happen here: normal must be unit length, or the mirrored
  // part is scaled by its squared length.
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  // Multiplies component by component, as for combining scales; Dot and Cross are the geometric
  // products.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
  // 3, 0).
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Shortens v but never lengthens it, comparing squares to spare the root when it already fits.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Call once per step with the same currentVelocity variable. A deltaTime of 0 leaves the value
  // and the velocity where they were.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed = Mathf::Infinity, float deltaTime = Time::deltaTime);
  // Turns direction and interpolates length; t is clamped to 0..1.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // With t outside 0..1 the turn continues past b, or backwards from a, and the length
  // extrapolates too.
  static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
};

inline constexpr Vector3 Vector3::zero{0.f, 0.f, 0.f};
inline constexpr Vector3 Vector3::one{1.f, 1.f, 1.f};
inline constexpr Vector3 Vector3::up{0.f, 1.f, 0.f};
inline constexpr Vector3 Vector3::down{0.f, -1.f, 0.f};
inline constexpr Vector3 Vector3::left{-1.f, 0.f, 0.f};
inline constexpr Vector3 Vector3::right{1.f, 0.f, 0.f};
inline constexpr Vector3 Vector3::forward{0.f, 0.f, 1.f};
inline constexpr Vector3 Vector3::back{0.f, 0.f, -1.f};
// A starting value for a running Min, since any finite vector replaces it; negativeInfinity does
// the same for Max.
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Equal within a small tolerance on the squared distance.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
// Shares the tolerance of ==, so vectors about 0.00001 apart or closer count as the same.
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// For logs and test failure messages.
std::ostream& operator<<(std::ostream& os, Vector3 v);
