#include "soldier/BoneLookAt.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

void BoneLookAt::Start() {
  if (const Animator* animator = GetComponent<Animator>()) bone_ = animator->GetBoneTransform(bone);
}

void BoneLookAt::LateUpdate() {
  Transform* turned = bone_.get();
  const Transform* target = lookat.get();
  if (!turned || !target) return;
  // Both points a metre up, at the height of a soldier's chest.
  const Vector3 raise(0.f, 1.f, 0.f);
  turned->SetRotation(Quaternion::LookRotation((target->position() + raise) - (transform().position() + raise)));
}
