#pragma once
#include <iosfwd>
#include "engine/core/Vector3.h"

// A rotation. Euler angles are degrees applied z, then x, then y about the world axes:
// positive x pitches forward down, positive y yaws forward to the right, positive z rolls
// right up.
struct Quaternion {
  float x = 0.f, y = 0.f, z = 0.f, w = 1.f;

  static const Quaternion identity;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
  // Each angle in [0, 360).
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

  // The axis need not be normalised; a zero axis gives identity.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Angle in [0, 360] degrees; identity gives the x axis.
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  // Zero forward gives identity; forward parallel to up turns forward onto it by the
  // shortest arc.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  void SetLookRotation(Vector3 forward, Vector3 up = Vector3::up) { *this = LookRotation(forward, up); }
  // Opposite directions turn about the axis nearest to up.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

  // Interpolation takes the shorter way and is defined for any input: zero quaternions
  // count as identity.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  static Quaternion Inverse(Quaternion q);
  // In degrees, 0..180.
  static float Angle(Quaternion a, Quaternion b);
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // A zero quaternion normalises to identity.
  static Quaternion Normalize(Quaternion q);
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
};

inline constexpr Quaternion Quaternion::identity{0.f, 0.f, 0.f, 1.f};

// a * b applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

// The same rotation within a small tolerance; q and -q are equal.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

// For logs and test failure messages.
std::ostream& operator<<(std::ostream& os, Quaternion q);
