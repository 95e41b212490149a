#pragma once
#include "engine/core/Color.h"

// A scene that exercises every drawing path of the desktop backends, for screenshots and
// the frame benchmark: terrain blended from four textures by a colour map, low-poly props
// in vertex colours, a textured and a triplanar box, instanced and indirect draws, a
// camera drawing into a render texture shown in the scene, a sky with sun and fog, and a
// canvas with a panel, rich text, sprites, a sliced and two filled images, a raw image and
// a faded group.
struct DemoView {
  // Colours drawn unlit and opaque, so a screenshot shows them exactly.
  static constexpr Color kRadialColor{0.90f, 0.16f, 0.63f, 1.f};
  static constexpr Color kBarColor{0.16f, 0.78f, 0.31f, 1.f};
  static constexpr Color kTitleColor{1.f, 0.647f, 0.f, 1.f};

  // Builds the view into the active scene of the current engine.
  static void Build();

 private:
  static void BuildScene();
  static void BuildCanvas();
};
