/*
 * Builds, multiplies, inverts and decomposes column-major 4x4 matrices. The inverse and the full
 * determinant go through GLM, which keeps the same column order, so the sixteen floats are copied
 * across without a transpose. TRS composes affine matrices, and rotation and lossyScale take them
 * apart again. Those two both use the sign of the upper 3x3 determinant, so their answers fit
 * together for a mirrored matrix.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace {

glm::mat4 ToGlm(const Matrix4x4& a) {
  glm::mat4 g;
  std::memcpy(&g[0][0], a.m, sizeof a.m);
  return g;
}

Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 a;
  std::memcpy(a.m, &g[0][0], sizeof a.m);
  return a;
}

Vector3 Column3(const Matrix4x4& a, int i) { return {a.m[i * 4], a.m[i * 4 + 1], a.m[i * 4 + 2]}; }

float Determinant3(const Matrix4x4& a) {
  // The triple product (c0 x c1) . c2 is negative when the axes are mirrored: a scale of (-2, 1,
  // 1) gives -2.
  return Vector3::Dot(Vector3::Cross(Column3(a, 0), Column3(a, 1)), Column3(a, 2));
}

}  // namespace

void Matrix4x4::SetColumn(int i, Vector4 v) {
  m[i * 4] = v.x;
  m[i * 4 + 1] = v.y;
  m[i * 4 + 2] = v.z;
  m[i * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int i, Vector4 v) {
  m[i] = v.x;
  m[4 + i] = v.y;
  m[8 + i] = v.z;
  m[12 + i] = v.w;
}

Matrix4x4 Matrix4x4::inverse() const {
  const glm::mat4 g = ToGlm(*this);
  const float det = glm::determinant(g);
  // There is no epsilon here on purpose of scale: a uniform scale of 0.001 has a determinant near
  // 1e-9 and still has to invert. The finite test stops NaN or overflowed entries.
  if (det == 0.f || !std::isfinite(det)) return zero;
  return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 t;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) t(col, row) = (*this)(row, col);
  }
  return t;
}

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

bool Matrix4x4::isIdentity() const { return *this == identity; }

Quaternion Matrix4x4::rotation() const {
  // A quaternion can't hold a reflection, so a mirrored matrix has its x axis turned back first.
  // For scale (-1, 1, 1), x becomes (1, 0, 0), z cross x is (0, 1, 0), and the result is no
  // rotation.
  const Vector3 x = Column3(*this, 0) * (Determinant3(*this) < 0.f ? -1.f : 1.f);
  return Quaternion::LookRotation(Column3(*this, 2), Vector3::Cross(Column3(*this, 2), x));
}

Vector3 Matrix4x4::lossyScale() const {
  // The matrix can't tell which axis was mirrored, so x takes the sign: a scale of (1, -2, 1)
  // reads back as (-1, 2, 1), and rotation() makes up the difference with a half turn about z.
  const float sign = Determinant3(*this) < 0.f ? -1.f : 1.f;
  return {Column3(*this, 0).magnitude() * sign, Column3(*this, 1).magnitude(), Column3(*this, 2).magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4(p, 1.f);
  // Needs a nonzero w. Under a Perspective matrix w is the view depth, so a point with z = 0 comes
  // back infinite or NaN.
  const float inverseW = 1.f / r.w;
  return {r.x * inverseW, r.y * inverseW, r.z * inverseW};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // A quaternion that isn't of unit length would otherwise leak its length into the scale.
  const Quaternion q = rotation.normalized();
  const Vector3 x = q * Vector3::right * scale.x;
  const Vector3 y = q * Vector3::up * scale.y;
  const Vector3 z = q * Vector3::forward * scale.z;
  return {Vector4(x, 0.f), Vector4(y, 0.f), Vector4(z, 0.f), Vector4(position, 1.f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) { return TRS(v, Quaternion::identity, Vector3::one); }

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS(Vector3::zero, q, Vector3::one); }

Matrix4x4 Matrix4x4::Scale(Vector3 v) { return TRS(Vector3::zero, Quaternion::identity, v); }

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  const float f = 1.f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = zFar - zNear;
  Matrix4x4 p;
  p(0, 0) = f / aspect;
  p(1, 1) = f;
  // With near 1 and far 3 this row is 2z - 3; divided by w = z it gives -1 at z = 1 and 1 at z =
  // 3. Equal planes would divide by zero.
  p(2, 2) = (zFar + zNear) / depth;
  p(2, 3) = -2.f * zFar * zNear / depth;
  p(3, 2) = 1.f;
  return p;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 p;
  p(0, 0) = 2.f / (right - left);
  p(1, 1) = 2.f / (top - bottom);
  p(2, 2) = 2.f / (zFar - zNear);
  // For left 0 and right 10 the scale is 0.2 and the offset -1, so x = 0 lands on -1 and x = 10 on
  // 1.
  p(0, 3) = -(right + left) / (right - left);
  p(1, 3) = -(top + bottom) / (top - bottom);
  p(2, 3) = -(zFar + zNear) / (zFar - zNear);
  p(3, 3) = 1.f;
  return p;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The product applies b first, then a. It is gathered in a separate matrix, so neither operand
  // changes while it is still being read.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i) {
    if (a.GetColumn(i) != b.GetColumn(i)) return false;
  }
  return true;
}
