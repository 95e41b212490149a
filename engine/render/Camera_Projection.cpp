/*
 * Converts points between world, viewport and screen and builds rays from them. The way out uses
 * the view and projection matrices; the way back rebuilds the view-space point from the field of
 * view or orthographic size. Screen versions wrap the viewport ones by scaling with the pixel
 * size. Throughout, z stays the distance along the view axis, so a converted point can be
 * converted back.
 */
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
// A point on the camera's own plane divides by a hair instead of zero.
constexpr float kMinimumW = 1e-7f;
}  // namespace

Matrix4x4 Camera::projectionMatrix() const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  const float halfWidth = orthographicSize * aspect();
  return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // Unit scale keeps the object's own scale from stretching the view.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
  const Vector4 clip = projectionMatrix() * Vector4(view, 1.f);
  float w = clip.w;
  // Keeps the sign of w, so a point just behind the camera's plane stays on its side.
  if (std::fabs(w) < kMinimumW) w = w < 0.f ? -kMinimumW : kMinimumW;
  // Maps -1..1 to 0..1, so the centre lands on 0.5; z is taken from view space, not from the
  // projected depth.
  return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  const float ndcX = position.x * 2.f - 1.f;
  const float ndcY = position.y * 2.f - 1.f;
  float halfHeight = orthographicSize;
  // Half the view's height at that depth: 60 degrees at distance 10 gives about 5.77.
  if (!orthographic) halfHeight = position.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const Vector3 view(ndcX * halfHeight * aspect(), ndcY * halfHeight, position.z);
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  // At least one pixel, so an empty target does not divide by zero.
  const float w = static_cast<float>(std::max(1, pixelWidth()));
  const float h = static_cast<float>(std::max(1, pixelHeight()));
  return {position.x / w, position.y / h, position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  return {position.x * static_cast<float>(pixelWidth()), position.y * static_cast<float>(pixelHeight()), position.z};
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  const Vector3 nearPoint = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
  // Orthographic rays are parallel, so each takes the camera's forward; perspective rays get their
  // direction from the same viewport point on the near and far planes.
  if (orthographic) return Ray(nearPoint, transform().forward());
  const Vector3 farPoint = ViewportToWorldPoint({position.x, position.y, farClipPlane});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }
