#pragma once
#include "engine/core/Component.h"

// Moves its object along its own axes with the input axes "Horizontal" and "Vertical".
class MoveAround : public Component {
 public:
  float speed = 1.f;

  void Update() override;
};
