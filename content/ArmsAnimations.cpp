/*
 * Builds the animation state machines of weapons, gadgets, the camera rig, the weapon holder and
 * the throwing arms. Each public getter hands a name and a builder to Cached, which runs the
 * builder on the first request and returns the stored controller afterwards. The weapon and gadget
 * builders receive nothing but that name: they parse it back into a model and take the clip
 * lengths from its table row.
 */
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
constexpr float PULLOUT_LENGTH = 0.4f;
// The arms' swing from the wind-up to the release and back.
constexpr float THROW_LENGTH = 0.6f;

// A shot's kick plays out within one shot interval, however fast the weapon fires.
float ShootLength(int fireRate) { return std::min(0.3f, 1.f / static_cast<float>(std::max(1, fireRate))); }

// One map serves all the builders and the name is its whole key, so a weapon, a gadget and a rig
// must not share a name: the second would get the first one's controller.
std::shared_ptr<const AnimatorController> Cached(
    const std::string& name, std::shared_ptr<const AnimatorController> (*build)(const std::string&)) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
  // Held during the build as well, so two threads can't build the same name twice. A builder must
  // not call Cached itself, as this mutex can't be locked again by its own thread.
  std::lock_guard lock(mutex);
  // A new name inserts an empty pointer, which the next line fills through the reference.
  auto& controller = controllers[name];
  if (!controller) controller = build(name);
  return controller;
}

// The name has to parse as a weapon model, since the result is used unchecked; Weapon meets this
// by passing EnumName(model).
std::shared_ptr<const AnimatorController> BuildWeapon(const std::string& name) {
  const WeaponKind& kind = WeaponTable::Of(*ParseWeaponModel(name));
  AnimatorControllerBuilder builder(name);
  // The shot's length follows the fire rate: a rate of 10 gives 0.1 s, a rate of 2 would give 0.5
  // s and is cut to 0.3 s.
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
  // A deployTime of 0 leaves the state out, so nothing should play "_Deploy" on such a gadget.
  if (kind.deployTime > 0.f) builder.State(name + "_Deploy", kind.deployTime);
  return builder.Bool("Running").Bool("Aiming").Build();
}

// The rig moves its camera as a head: a slow sway at rest, a bob while running, a jitter
// on the shake layer.
BoneCurve RigMotion(Vector3 turn, Vector3 shift) {
  // The motion is neutral at 0, 0.5 and 1, so a loop closes without a jump. The turn changes sign
  // at 0.75 but the shift does not, so the head dips or rises twice for each swing from side to
  // side.
  return {HumanBodyBones::Head,
          {{0.f, {}, {}}, {0.25f, turn, shift}, {0.5f, {}, {}}, {0.75f, turn * -1.f, shift}, {1.f, {}, {}}}};
}

std::shared_ptr<const AnimatorController> BuildCameraRig(const std::string& name) {
  AnimatorControllerBuilder builder(name);
  builder.Layer("Base Layer", 1.f)
      .State("Idle", IDLE_LENGTH * 3.f, true)
      .Curves({RigMotion({0.3f, 0.4f, 0.f}, {0.f, 0.004f, 0.f})})
      .SpeedParameter("IdleSpeed")
      .When("Running", true, "Run")
      .State("Run", 0.5f, true)
      .Curves({RigMotion({0.5f, 0.f, 1.2f}, {0.f, -0.03f, 0.f})})
      .When("Running", false, "Idle");
  // These take their times from the same table rows as the weapons' own clips, so a changed reload
  // time reaches both.
  for (const WeaponKind& weapon : WeaponTable::All()) {
    builder.State("Cam_" + EnumName(weapon.model) + "_Reload", weapon.reloadTime).ExitTo("Idle");
    if (weapon.boltAction)
      builder.State("Cam_" + EnumName(weapon.model) + "_Bolt_Action", weapon.boltTime).ExitTo("Idle");
  }
  for (const GadgetKind& gadget : GadgetTable::All())
    builder.State("Cam_" + EnumName(gadget.model) + "_Reload", gadget.reloadTime).ExitTo("Idle");
  // Starts at weight 0 against the base layer's 1, so it adds nothing until the weight is raised.
  builder.Layer("Shake", 0.f).State("Shake", 0.3f, true).Curves({RigMotion({1.5f, -1.f, 2.f}, {0.01f, 0.f, 0.f})});
  return builder.Float("IdleSpeed", 1.f).Bool("Running").Build();
}

std::shared_ptr<const AnimatorController> BuildWeaponHolder(const std::string& name) {
  // The pull-outs last 0.4, 0.8 and 0.6 s. No condition here leads into them, so they have to be
  // played by name.
  return AnimatorControllerBuilder(name)
      .Layer("Base Layer", 1.f)
      .State("WeaponIdle", IDLE_LENGTH, true)
      .When("Running", true, "WeaponRun")
      .State("WeaponRun", IDLE_LENGTH, true)
      .When("Running", false, "WeaponIdle")
      .State("WeaponPullout", PULLOUT_LENGTH)
      .ExitTo("WeaponIdle")
      .State("WeaponPulloutSlow", PULLOUT_LENGTH * 2.f)
      .ExitTo("WeaponIdle")
      .State("WeaponPulloutShoulder", PULLOUT_LENGTH * 1.5f)
      .ExitTo("WeaponIdle")
      .Bool("Running")
      .Float("RunReload")
      .Float("Speed")
      .Build();
}
std::shared_ptr<const AnimatorController> BuildThrowingArms(const std::string& name) {
  return AnimatorControllerBuilder(name)
      .Layer("Base Layer", 1.f)
      .State("FPV_Arms_Idle", IDLE_LENGTH, true)
      .State("FPV_Arms_Throw", THROW_LENGTH)
      .ExitTo("FPV_Arms_Idle")
      .Build();
}
}  // namespace

std::shared_ptr<const AnimatorController> ArmsAnimations::ThrowingArms() {
  return Cached("ThrowingArms", BuildThrowingArms);
}

std::shared_ptr<const AnimatorController> ArmsAnimations::Weapon(WeaponModel model) {
  return Cached(EnumName(model), BuildWeapon);
}

std::shared_ptr<const AnimatorController> ArmsAnimations::Gadget(GadgetModel model) {
  return Cached(EnumName(model), BuildGadget);
}

std::shared_ptr<const AnimatorController> ArmsAnimations::CameraRig() { return Cached("CameraRig", BuildCameraRig); }

std::shared_ptr<const AnimatorController> ArmsAnimations::WeaponHolder() {
  return Cached("WeaponHolder", BuildWeaponHolder);
}
