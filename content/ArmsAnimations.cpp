#include "content/ArmsAnimations.h"

#include <map>
#include <mutex>
#include <string>

#include "content/GadgetTable.h"
#include "content/WeaponTable.h"
#include "engine/anim/AnimatorController.h"

namespace {
constexpr float IDLE_LENGTH = 1.f;
constexpr float EMPTY_LENGTH = 0.2f;

// A shot's kick plays out within one shot interval, however fast the weapon fires.
float ShootLength(int fireRate) { return std::min(0.3f, 1.f / static_cast<float>(std::max(1, fireRate))); }

std::shared_ptr<const AnimatorController> Cached(
    const std::string& name, std::shared_ptr<const AnimatorController> (*build)(const std::string&)) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
  std::lock_guard lock(mutex);
  auto& controller = controllers[name];
  if (!controller) controller = build(name);
  return controller;
}

std::shared_ptr<const AnimatorController> BuildWeapon(const std::string& name) {
  const WeaponKind& kind = WeaponTable::Of(*ParseWeaponModel(name));
  AnimatorControllerBuilder builder(name);
  builder.Layer("Base Layer", 1.f)
      .State(name + "_Idle", IDLE_LENGTH, true)
      .State(name + "_Shoot", ShootLength(kind.fireRate))
      .State(name + "_Empty", EMPTY_LENGTH)
      .State(name + "_Reload", kind.reloadTime);
  if (kind.boltAction) builder.State(name + "_Bolt_Action", kind.boltTime);
  return builder.Bool("Running").Bool("Aiming").Build();
}

std::shared_ptr<const AnimatorController> BuildGadget(const std::string& name) {
  const GadgetKind& kind = GadgetTable::Of(*ParseGadgetModel(name));
  AnimatorControllerBuilder builder(name);
  builder.Layer("Base Layer", 1.f)
      .State(name + "_Idle", IDLE_LENGTH, true)
      .State(name + "_Shoot", ShootLength(kind.fireRate))
      .State(name + "_Empty", EMPTY_LENGTH)
      .State(name + "_Reload", kind.reloadTime);
  if (kind.deployTime > 0.f) builder.State(name + "_Deploy", kind.deployTime);
  return builder.Bool("Running").Bool("Aiming").Build();
}

std::shared_ptr<const AnimatorController> BuildCameraRig(const std::string& name) {
  AnimatorControllerBuilder builder(name);
  builder.Layer("Base Layer", 1.f).State("Idle", IDLE_LENGTH, true);
  for (const WeaponKind& weapon : WeaponTable::All()) {
    builder.State("Cam_" + EnumName(weapon.model) + "_Reload", weapon.reloadTime);
    if (weapon.boltAction) builder.State("Cam_" + EnumName(weapon.model) + "_Bolt_Action", weapon.boltTime);
  }
  for (const GadgetKind& gadget : GadgetTable::All())
    builder.State("Cam_" + EnumName(gadget.model) + "_Reload", gadget.reloadTime);
  builder.Layer("Shake", 0.f).State("Shake", 0.3f, true);
  return builder.Float("IdleSpeed", 1.f).Bool("Running").Build();
}

std::shared_ptr<const AnimatorController> BuildSoldier(const std::string& name) {
  return AnimatorControllerBuilder(name)
      .Layer("Body", 1.f)
      .State("Movement_Diagonal", 0.8f, true)
      .State("Crouch", 0.9f, true)
      .State("Prone", 1.2f, true)
      .State("Sprint", 0.6f, true)
      .State("Sprint_Pistol", 0.6f, true)
      .State("Sprint_Rifle", 0.6f, true)
      .State("Falling", 0.5f, true)
      .State("Death_Back", 2.f)
      .Layer("UpperBody_Rifle", 1.f)
      .State("Rifle_Idle", 1.f, true)
      .State("Reloading_Rifle", 2.5f)
      .State("Reloading_Pistol", 1.7f)
      .State("Reloading_Prone", 3.f)
      .Layer("UpperBody_Pistol", 0.f)
      .State("Pistol_Idle", 1.f, true)
      .Layer("Throw", 0.f)
      .State("Throw_Idle", 1.f, true)
      .State("Throw_Grenade", 0.8f)
      .Layer("Hit", 0.f)
      .State("Hit_Idle", 1.f, true)
      .State("Reaction", 0.4f)
      .State("Rifle_Kick", 0.25f)
      .State("Pistol_Kick", 0.2f)
      .Float("InputX")
      .Float("InputY")
      .Float("Speed", 0.5f)
      .Float("AimUp")
      .Build();
}
}  // namespace

std::shared_ptr<const AnimatorController> ArmsAnimations::Weapon(WeaponModel model) {
  return Cached(EnumName(model), BuildWeapon);
}

std::shared_ptr<const AnimatorController> ArmsAnimations::Gadget(GadgetModel model) {
  return Cached(EnumName(model), BuildGadget);
}

std::shared_ptr<const AnimatorController> ArmsAnimations::CameraRig() { return Cached("CameraRig", BuildCameraRig); }

std::shared_ptr<const AnimatorController> ArmsAnimations::Soldier() { return Cached("Soldier", BuildSoldier); }
