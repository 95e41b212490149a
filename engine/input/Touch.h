#pragma once
#include "engine/core/Vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame, in screen pixels with y up.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;
  // Movement since the previous frame.
  Vector2 deltaPosition;
  float deltaTime = 0.f;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};
