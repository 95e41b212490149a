#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Flare.h"

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light shining from this object: a directional light along its +z, point and spot
// lights from its position within `range`.
class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::white;
  float intensity = 1.f;
  float range = 10.f;
  // The full cone, in degrees.
  float spotAngle = 30.f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.f;
  uint32_t cullingMask = LayerMask::Everything;
  // nullptr shows no flare.
  std::shared_ptr<Flare> flare;

  void OnEnable() override;
  void OnDisable() override;
};
