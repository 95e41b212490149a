#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/core/Ray.h"

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Extra textures a camera renders for its effects; flags that combine.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}

// A view of the scene from this object: it looks down its own +z with y up. Screen points
// are in pixels of its target (the Screen without one) from the bottom-left corner, with z
// the distance in front of the camera along its view axis, negative behind it. Viewport
// points run 0..1 across the same area.
class Camera : public Component {
 public:
  // The enabled camera tagged "MainCamera" with the highest depth (the first of equals);
  // nullptr when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  // Vertical, in degrees.
  float fieldOfView = 60.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  // Half the view's height in world units.
  float orthographicSize = 5.f;
  // Cameras draw in order of depth, lowest first.
  float depth = 0.f;
  uint32_t cullingMask = LayerMask::Everything;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.f};
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  // Where the camera draws; nullptr draws to the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the target, unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.f; }

  Matrix4x4 projectionMatrix() const;
  // World to the camera's own space, in which it looks down +z.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  // From the near plane through the point, of length 1.
  Ray ScreenPointToRay(Vector3 position) const;
  Ray ViewportPointToRay(Vector3 position) const;

  // Draws this camera alone now, into its target.
  void Render();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0.f;
};
