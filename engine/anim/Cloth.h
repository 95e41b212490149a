#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// A cloth's wind as state: the constant and the random acceleration that a simulating
// backend would apply to it while it is enabled.
class Cloth : public Component {
 public:
  Vector3 externalAcceleration = Vector3::zero;
  Vector3 randomAcceleration = Vector3::zero;
  bool useGravity = true;
  float damping = 0.f;
};
