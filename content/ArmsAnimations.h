#pragma once
#include <memory>

#include "match/SharedTypes.h"

struct AnimatorController;

// The state machines that content declares for the arms and the soldier, with the clip
// lengths the game reads: a weapon's reload and bolt times are the lengths of its "_Reload"
// and "_Bolt_Action" clips, taken from its table. Each is built once per process and shared.
struct ArmsAnimations {
  // model + "_Idle" (the default), "_Shoot", "_Empty", "_Reload", and "_Bolt_Action" on
  // bolt-action weapons; the booleans "Running" and "Aiming".
  static std::shared_ptr<const AnimatorController> Weapon(WeaponModel model);
  // The same without the bolt; the Panzerfaust adds "Panzerfaust_Deploy".
  static std::shared_ptr<const AnimatorController> Gadget(GadgetModel model);
  // The first-person camera rig: "Idle", a shake layer, "Cam_" + model + "_Reload" for every
  // weapon and gadget and "Cam_" + model + "_Bolt_Action" for bolt-action weapons, each as long
  // as the weapon's own clip; "IdleSpeed" and "Running".
  static std::shared_ptr<const AnimatorController> CameraRig();
  // The owner's first-person weapon holder: "WeaponIdle", the pull-outs "WeaponPullout",
  // "WeaponPulloutSlow" and "WeaponPulloutShoulder" (back to idle when done) and "WeaponRun"
  // while "Running"; "RunReload" and "Speed".
  static std::shared_ptr<const AnimatorController> WeaponHolder();
  // The first-person throwing arms: "FPV_Arms_Idle" and "FPV_Arms_Throw".
  static std::shared_ptr<const AnimatorController> ThrowingArms();
};
