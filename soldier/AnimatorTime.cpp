/*
 * Drives one animation state by hand: Start stops the animator's own clock, and Update moves the
 * slider and seeks to it.
 */
#include "soldier/AnimatorTime.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace {
constexpr float PASS_PER_SECOND = 0.1f;
}  // namespace

void AnimatorTime::Start() {
  animator_ = GetComponent<Animator>();
  if (Animator* animator = animator_.get()) animator->speed = 0.f;
}

void AnimatorTime::Update() {
  slider += Time::deltaTime * PASS_PER_SECOND;
  // The wrap restarts at exactly 0, dropping any overshoot.
  if (slider > 1.f) slider = 0.f;
  if (Animator* animator = animator_.get(); animator && animator->isInitialized())
    animator->Play("CircleAround", -1, slider);
}
