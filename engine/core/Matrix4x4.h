#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

// A 4x4 matrix stored column by column (m[col * 4 + row]), applied to column vectors.
//
// Projections are for our left-handed views, where the camera looks down +z. They map
// view depth near..far onto clip z -1..1 with w = view z, without the z flip that a
// right-handed view would need.
struct Matrix4x4 {
  float m[16] = {};

  static const Matrix4x4 identity, zero;

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
      : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
          column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
  constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
  void SetColumn(int i, Vector4 v);
  void SetRow(int i, Vector4 v);
  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // A singular matrix inverts to zero.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;
  // The rotation and scale of a translation-rotation-scale matrix; a mirrored matrix
  // reads back with a negative x scale.
  Quaternion rotation() const;
  Vector3 lossyScale() const;

  // With the divide by w, for projections.
  Vector3 MultiplyPoint(Vector3 p) const;
  // For affine matrices: no divide.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Ignores the translation.
  Vector3 MultiplyVector(Vector3 v) const;

  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 v);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 v);
  // Vertical field of view in degrees.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f},
                                               {0.f, 0.f, 0.f, 1.f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Column by column within the vector tolerance.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
