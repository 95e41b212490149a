#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

class Material;

// Casts its material onto what lies in front of it, along its +z from nearClipPlane to
// farClipPlane, as a camera would see it.
class Projector : public Component {
 public:
  std::shared_ptr<Material> material;
  float nearClipPlane = 0.1f;
  float farClipPlane = 100.f;
  // Vertical, in degrees, for a perspective projector.
  float fieldOfView = 60.f;
  float aspectRatio = 1.f;
  bool orthographic = false;
  // Half the height of an orthographic projector's box.
  float orthographicSize = 10.f;
  // Layers the projection skips.
  uint32_t ignoreLayers = 0;

  void OnEnable() override;
  void OnDisable() override;
};
