/*
 * Turns a screen size into a canvas scale factor, either fixed or from the ratios of the screen to
 * a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Mathf.h"

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  // Keeps zero and negative sizes away from the divisions and logarithms below.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screenSize.x <= 0.f || screenSize.y <= 0.f)
    return 1.f;
  const float byWidth = screenSize.x / referenceResolution.x;
  const float byHeight = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return Mathf::Min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return Mathf::Max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at a match of 0.5
  // become 1 and -1, blend to 0 and give scale 1, where a plain average would give 1.25.
  const float logWeighted = Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight);
  return std::exp2(logWeighted);
}
