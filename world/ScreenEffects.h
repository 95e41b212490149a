#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"

// The screen effects: camera components that each draw the finished frame through one
// material.

// Always on: the match view's grain, grey-out, exposure and blur.
class CustomPostProcessing : public ImageEffect {};

// On only when the settings text "MotionBlur" is "true" as it is made.
class FakeMotionBlur : public ImageEffect {
 public:
  void Awake() override;
};

// On only when the settings text "FisheyeLensEffect" is "true" as it is made.
class FisheyeLensEffect : public ImageEffect {
 public:
  void Awake() override;
};

// Brightness and contrast for controls bound in a scene. Its material is made from
// `shader` unless the scene gives one.
class BrightnessEffect : public ImageEffect {
 public:
  float _Brightness = 1.f;
  float _Contrast = 1.f;
  std::string shader = "Blit";

  void SetBrightness(float value) { _Brightness = value; }
  void SetContrast(float value) { _Contrast = value; }
  void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination) override;
};

// Makes its camera (the one on its own object unless the scene names another) render a
// depth texture while enabled.
class SetDepthTextureMode : public Component {
 public:
  DepthTextureMode mode = DepthTextureMode::Depth;
  Ref<Camera> cam;

  void OnEnable() override;
  void OnDisable() override;
};
