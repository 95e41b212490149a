#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// Sets its canvas's scale factor from the screen size, so a layout made for one reference
// resolution fills other screens.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: canvas units to pixels.
  float scaleFactor = 1.f;
  Vector2 referenceResolution{800.f, 600.f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 follows the width, 1 the height, between them a blend on a logarithmic scale.
  float matchWidthOrHeight = 0.f;

  float ScaleFor(Vector2 screenSize) const;
};
