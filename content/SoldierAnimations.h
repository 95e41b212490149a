#pragma once
#include <memory>

struct AnimatorController;

// The soldier model's state machine with its clips: layer 0 the body (locomotion blended by
// "InputX" and "InputY" and played at "Speed", the stances, the sprints, falling and the
// deaths), 1 the rifle pose (raised by "AimUp") and every reload, 2 the pistol and
// shoulder-launcher pose, 3 the grenade throw, 4 the hits ("Reaction", "Rifle_Kick",
// "Pistol_Kick"); the death-side flag CharacterGraphics::KILLED_FROM_RIGHT. Built once per
// process and shared.
struct SoldierAnimations {
  static std::shared_ptr<const AnimatorController> Controller();
};
