#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;

// Scrubs the animation state machine on its object through "CircleAround" by time, a full
// pass every 10 s, instead of letting it play; for scene dressing.
class AnimatorTime : public Component {
 public:
  // 0..1 through the pass.
  float slider = 0.f;

  void Start() override;
  void Update() override;

 private:
  Ref<Animator> animator_;
};
