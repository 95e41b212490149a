/*
 * Works out the soldier's movement from plain arguments. No state is kept, so the order of calls
 * does not matter. Stance is an int throughout, 0 standing, 1 crouched and 2 prone, and the speed,
 * pitch limits and capsule are chosen from it.
 */
#include "soldier/MovementRules.h"

#include <algorithm>
#include <cmath>

Vector3 MovementRules::MoveDirection(Vector3 right, Vector3 forward, float inputX, float inputY) {
  const Vector3 direction = right * inputX + forward * inputY;
  return direction.sqrMagnitude() > 1.f ? direction.normalized() : direction;
}

bool MovementRules::IsHeavyItem(InventoryType kind, int model) {
  if (kind == InventoryType::weapon)
    return model == static_cast<int>(WeaponModel::MG42) || model == static_cast<int>(WeaponModel::BAR1918A2);
  if (kind == InventoryType::gadget)
    return model == static_cast<int>(GadgetModel::Bazooka) || model == static_cast<int>(GadgetModel::Panzerfaust);
  return false;
}

float MovementRules::Speed(float playerSpeed, bool sprinting, int crouch, bool heavyItem) {
  // A base speed of 6 gives 9 in a sprint, or 7.5 with a heavy item. Otherwise the divisor is
  // stance plus one: 6 standing, 3 crouched and 2 prone.
  if (sprinting) return playerSpeed * (heavyItem ? 1.25f : 1.5f);
  return playerSpeed / static_cast<float>(std::clamp(crouch, 0, 2) + 1);
}

bool MovementRules::Sprinting(const SprintInput& in) {
  const bool free = !in.aiming && in.crouch == 0 && in.inputY > 0.f && in.tryingToAttack < 0.f;
  if (in.autoSprint) return free && in.moveLength > 0.9f;
  // Holding the button starts the sprint and letting go ends it.
  return free && in.moveLength > 0.5f && in.sprintHeld;
}

int MovementRules::StanceForHeadroom(std::optional<float> hitDistance) {
  if (!hitDistance) return 0;
  // A ceiling at 1.5 allows a crouch, one at 1.2 or lower forces prone.
  return *hitDistance > 1.2f ? 1 : 2;
}

Vector2 MovementRules::PitchLimits(int crouch, bool heavyItem) {
  if (crouch == 2) return heavyItem ? Vector2(-10.f, 10.f) : Vector2(-30.f, 10.f);
  if (crouch == 1) return {-60.f, 60.f};
  return {-90.f, 60.f};
}

float MovementRules::WrapYaw(float yaw) {
  if (yaw > 360.f) return 0.f;
  if (yaw < 0.f) return 360.f;
  return yaw;
}

MovementRules::Capsule MovementRules::CapsuleFor(int crouch, float radius) {
  Capsule capsule = crouch == 2 ? Capsule{1.f, 0.5f} : crouch == 1 ? Capsule{1.3f, 0.65f} : Capsule{1.8f, 0.9f};
  // A wide capsule stands a little higher so that its round bottom clears small steps.
  if (radius > 0.4f) {
    // Standing becomes 1.7 high with its centre at 1.0, so the bottom rises from 0 to 0.15 above
    // the base.
    capsule.height -= 0.1f;
    capsule.centre += 0.1f;
  }
  return capsule;
}

// Speed 5 gives 0.5 seconds; from 11 up the 0.2 floor holds.
float MovementRules::FootstepInterval(float speed) { return std::clamp((15.f - speed) * 0.05f, 0.2f, 3.f); }

bool MovementRules::Jumps(bool grounded, float verticalSpeed, int taps, bool jumpPressed) {
  return grounded && std::fabs(verticalSpeed) < 0.5f && (taps > 1 || jumpPressed);
}
