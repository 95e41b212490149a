#pragma once
#include "engine/core/Component.h"

// Turns its object round the vertical axis.
class DemoSpin : public Component {
 public:
  float degreesPerSecond = 30.f;
  void Update() override;
};
