/*
 * Builds rotations from angles, axes and directions, reads them back, and blends between them.
 * Euler and eulerAngles share one order, in which z turns first, then x, then y, so changing it in
 * one means changing it in the other. Zero directions and near-zero quaternions give identity
 * where the maths would otherwise divide by zero. The blends clamp or scale t here and leave the
 * path itself to QuaternionArc.
 */
#include "engine/core/Quaternion.h"

#include "engine/core/QuaternionArc.h"

#include <cmath>
#include <ostream>

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;

// Degrees into [0, 360), with values that round up to 360 in float read as 0.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0) + 0.0;  // + 0.0 turns -0 into 0
  // fmod keeps the sign of its input, so -90 is still -90 here and becomes 270. A tiny -1e-9
  // becomes just under 360, which the float cast rounds up to 360.
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.f ? 0.f : result;
}

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  const double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz written out.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  // The rotation matrix entries that the y * x * z order needs.
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);
  // This root is never negative, so pitch stays within -90..90 before wrapping. Angles may
  // therefore read back as another triple for the same rotation: (100, 0, 0) returns as (80, 180,
  // 180).
  const double cosX = std::sqrt(m02 * m02 + m22 * m22);
  const double pitch = std::atan2(-m12, cosX);
  double yaw, roll;
  // Near the poles all four entries used here approach zero and their angles would be noise. With
  // pitch 90, yaw 30 and roll 10, the other branch finds yaw 20 and roll 0.
  if (cosX > 1e-6) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis: give it all to yaw.
    yaw = std::atan2(-m20, m00);
    roll = 0.0;
  }
  return {WrapDegrees(pitch / kDeg2Rad), WrapDegrees(yaw / kDeg2Rad), WrapDegrees(roll / kDeg2Rad)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero) return identity;
  const double half = degrees * kDeg2Rad * 0.5;
  const float s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const Quaternion q = normalized();
  const Vector3 v{q.x, q.y, q.z};
  const float sine = v.magnitude();
  // atan2 stays accurate for small angles, and a negative w gives more than 180 degrees, so the
  // range is 0 to 360.
  degrees = 2.f * std::atan2(sine, q.w) * Mathf::Rad2Deg;
  axis = sine > 1e-7f ? v / sine : Vector3::right;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  Vector3 r = Vector3::Cross(up.normalized(), f);
  // When up is zero or parallel to forward it can't fix the roll, so the shortest turn from +z is
  // used instead.
  if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
  r.Normalize();
  // up needn't be perpendicular to forward; this rebuilds it so that the three axes are
  // orthonormal.
  const Vector3 u = Vector3::Cross(f, r);
  // The rotation whose matrix has columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one component, chosen so that it isn't close to zero. Here s
  // is 4w: no rotation has trace 3, so s = 4 and w = 1. A half turn about x has trace -1 and takes
  // the next branch, with s = 4 and x = 1.
  if (trace > 0.f) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  const float d = Vector3::Dot(a, b);
  // For opposite directions the cross product and 1 + d both vanish, leaving nothing to normalise.
  // Any perpendicular axis serves for the half turn; up is tried first, and right when the
  // direction runs along up.
  if (d < -1.f + 1e-6f) {
    Vector3 axis = Vector3::ProjectOnPlane(Vector3::up, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::ProjectOnPlane(Vector3::right, a);
    axis.Normalize();
    return {axis.x, axis.y, axis.z, 0.f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  // Normalising (sin, 1 + cos) of the full angle yields the half-angle sine and cosine without
  // trigonometry: at 90 degrees both parts are 1 and become 0.7071.
  return Normalize({c.x, c.y, c.z, 1.f + d});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  return t == 1.f ? QuaternionArc::End(a, b) : QuaternionArc(a, b).At(t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) { return QuaternionArc::Line(a, b).At(t); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Also keeps the division below from being by zero.
  if (angle == 0.f) return to;
  // A 10 degree step towards a target 40 degrees away gives t = 0.25, and a step that reaches the
  // target gives exactly 1, which SlerpUnclamped answers with End. Only the upper side is limited,
  // so a negative step gives a negative t.
  return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqr = Dot(q, q);
  if (sqr < 1e-20f) return identity;
  // Dividing by the squared length makes this a true inverse for lengths other than one: w = 2
  // gives 0.5.
  return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // From the relative rotation, which stays exact for small angles where acos of the dot
  // product would not.
  const Quaternion r = Inverse(Normalize(a)) * Normalize(b);
  const float sine = Vector3{r.x, r.y, r.z}.magnitude();
  // q and -q are the same rotation, so the absolute value picks the shorter way and the result
  // lies in 0 to 180.
  return 2.f * std::atan2(sine, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float length = std::sqrt(Dot(q, q));
  if (length < 1e-10f) return identity;
  return Scaled(q, 1.f / length);
}

// Treats q and -q as equal and expects unit lengths. The tolerance admits rotations up to about
// 0.16 degrees apart.
bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.f - 1e-6f; }

std::ostream& operator<<(std::ostream& os, Quaternion q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
