#pragma once
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Transform;

// Turns one humanoid bone of the model on its object toward a target after each animation
// step; for scene dressing.
class BoneLookAt : public Component {
 public:
  Ref<Transform> lookat;
  HumanBodyBones bone = HumanBodyBones::Spine;

  void Start() override;
  void LateUpdate() override;

 private:
  Ref<Transform> bone_;
};
