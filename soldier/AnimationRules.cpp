/*
 * Computes animation targets from plain inputs and holds no state, so smoothing towards a target
 * is left to the caller. The weapon pose takes its bob as an input, in the form WeaponBob returns.
 * HandFlag's answer is meant to feed both BodyState and UpperBodyWeights, which keeps the body's
 * state and its layer weights in agreement. Stance is a number throughout: 0 standing, 1 crouched,
 * 2 prone.
 */
#include "soldier/AnimationRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace {
constexpr float WEAPON_RATE = 15.f;
constexpr float HEAVY_WEAPON_RATE = 8.f;
// The MG42 held at the hip while aiming, turned on its side.
constexpr float MG42_HIP_ROLL = 15.f;
}  // namespace

// A triangle wave scaled by how far the stick is pushed: p runs from -1 to 1, so a full push
// swings between -0.025 and 0.025, and a centred stick gives 0. One cycle takes 0.5 s, or 0.4 s
// when sprinting.
float AnimationRules::WeaponBob(float time, bool sprinting, float stickX, float stickY) {
  const float p = std::fmod(time * (sprinting ? 5.f : 4.f), 2.f) - 1.f;
  return std::sqrt(stickX * stickX + stickY * stickY) * 0.05f * (std::fabs(p) - 0.5f);
}

// Picks a hip or aimed pose first, then lets an obstacle and after that a throw replace it, so the
// throw wins when both hold. The push for the field of view comes last and applies to whichever
// pose is left: at 50 degrees it moves z by -0.04 unaimed and 0.002 aimed.
AnimationRules::WeaponPose AnimationRules::WeaponPoseTarget(const WeaponPoseInput& in) {
  const Vector3 k = in.kick;
  const float i = in.stickX, s = in.sway, b = in.bob;
  WeaponPose pose;
  // An MG42 counts as aimed only when prone; aimed in another stance it keeps the hip pose, with
  // the extra roll added below.
  if (!in.aiming || (in.mg42 && !in.prone)) {
    if (in.sprinting) {
      pose.angles = {in.sy, in.sx + 5.f * i, -20.f * i};
      pose.position = {0.25f, b - 0.1f, 0.6f};
    } else {
      const float roll = 30.f * s - 10.f * i + (in.mg42 && in.aiming ? MG42_HIP_ROLL : 0.f);
      pose.angles = {-10.f * k.y - in.sy, in.sx + 5.f * s + i, roll};
      pose.position = {0.25f - 0.1f * s, b - 0.1f, 0.6f - 0.05f * k.z};
    }
  } else {
    // Under the telescopic sight the stick tilts the weapon a tenth as much.
    const float stick = in.scoped ? i * 0.1f : i;
    pose.angles = {-in.accuracy * k.y - 0.1f * in.sy, 1.5f * k.x * k.y + 0.1f * in.sx, k.x - 10.f * stick};
    pose.position = {-0.005f * k.x * k.y, 0.1f * b, in.aimZ - 0.05f * k.z};
    if (in.scoped) pose.position += in.scopeOffset;
  }
  if (in.obstacle) {
    pose.angles = {20.f, in.sx + i - 60.f, -10.f * i};
    pose.position = {0.f, b - 0.1f, 0.4f};
  }
  if (in.throwing) {
    pose.angles = {in.sy, in.sx + i + 50.f, -10.f * i};
    pose.position = {0.8f, b - 1.f, 0.6f};
  }
  // A wider view pulls the weapon in at the hip and pushes it a little out when aimed.
  pose.position.z += (in.camFov - 40.f) * 0.02f * (in.aiming ? 0.01f : -0.2f);
  pose.rate = in.throwing || in.mg42 ? HEAVY_WEAPON_RATE : WEAPON_RATE;
  return pose;
}

float AnimationRules::PivotHeight(int crouch) {
  // Prone works out at 0.6, which the lower bound lifts to 0.7.
  return std::clamp(static_cast<float>(3 - crouch) * 0.6f, 0.7f, 2.f);
}

AnimationRules::BodyParameters AnimationRules::Body(Vector3 localVelocity, float playerSpeed, int crouch,
                                                    float pivotWorldPitch, float pivotLocalPitch) {
  BodyParameters out;
  // Standing, the blend runs by the share of walking speed; crouched and prone by m/s.
  const Vector3 v = crouch == 0 && playerSpeed > 0.f ? localVelocity / playerSpeed : localVelocity;
  out.inputX = std::clamp(v.x, -1.f, 1.f);
  out.inputY = std::clamp(v.z, -1.f, 1.f);
  // Never under 0.5, even at rest. A playerSpeed of 0 gives 1 and avoids the division.
  out.speed = playerSpeed > 0.f ? std::clamp(localVelocity.magnitude() / playerSpeed, 0.5f, 1.f) : 1.f;
  // Crouching fixes aimUp at 1 whatever the pitch. Otherwise it leaves 0 only for a world pitch
  // above 90, which in 0..360 degrees means looking up: a local pitch of 275 gives -85 / -170 =
  // 0.5.
  if (crouch == 1)
    out.aimUp = 1.f;
  else if (pivotWorldPitch > 90.f)
    out.aimUp = (pivotLocalPitch - 360.f) / -170.f;
  return out;
}

// A weapon decides alone, and the gadget counts only without one; an empty gadget compares unequal
// to both launchers and gives false.
bool AnimationRules::HandFlag(std::optional<WeaponModel> weapon, std::optional<GadgetModel> gadget, bool sidearm) {
  if (weapon) return sidearm;
  return gadget == GadgetModel::Bazooka || gadget == GadgetModel::Panzerfaust;
}

// Sprinting is tested first and so overrides the stance.
std::string_view AnimationRules::BodyState(bool sprinting, int crouch, bool hasProp, bool handFlag) {
  if (sprinting) return !hasProp ? "Sprint" : handFlag ? "Sprint_Pistol" : "Sprint_Rifle";
  if (crouch == 2) return "Prone";
  if (crouch == 1) return "Crouch";
  return "Movement_Diagonal";
}

std::pair<float, float> AnimationRules::UpperBodyWeights(bool hasProp, bool reloading, bool sprinting, int crouch,
                                                         bool handFlag) {
  if (!hasProp) return {0.f, 0.f};
  // Reloading comes before the sprint and prone tests, so the rifle layer carries it in any
  // stance, for a sidearm too.
  if (reloading) return {1.f, 0.f};
  if (sprinting || crouch == 2) return {0.f, 0.f};
  return handFlag ? std::pair{0.f, 1.f} : std::pair{1.f, 0.f};
}

// Legs are numbered from 0: the MG42 has three, the BAR1918A2 one.
std::optional<Vector3> AnimationRules::BipodLeg(WeaponModel model, int leg, bool prone) {
  if (model == WeaponModel::MG42) {
    switch (leg) {
      case 0: return prone ? Vector3(270.f, 0.f, 0.f) : Vector3(178.f, 0.f, 0.f);
      case 1: return prone ? Vector3(180.f, -210.f, 180.f) : Vector3(180.f, -185.f, 180.f);
      case 2: return prone ? Vector3(180.f, 210.f, -180.f) : Vector3(180.f, 185.f, -180.f);
      default: return std::nullopt;
    }
  }
  if (model == WeaponModel::BAR1918A2 && leg == 0) return prone ? Vector3(0.f, 0.f, 0.f) : Vector3(-90.f, 0.f, 0.f);
  return std::nullopt;
}
