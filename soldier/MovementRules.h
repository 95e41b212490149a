#pragma once
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The rules of the soldier's own movement over plain values: the stick's direction, the
// speed by stance and load, the sprint rule, the head-room stance, the view's limits, the
// capsule by stance and the footsteps' pace.
struct MovementRules {
  // The body's wanted direction from the stick: a deflection longer than 1 is shortened, a
  // shorter one kept, so that a half-pushed stick walks at half speed.
  static Vector3 MoveDirection(Vector3 right, Vector3 forward, float inputX, float inputY);

  // The MG42, the BAR1918A2, the Bazooka and the Panzerfaust slow a sprint and hold a prone
  // soldier's view close to level.
  static bool IsHeavyItem(InventoryType kind, int model);
  // The speed in m/s the move direction is scaled by.
  static float Speed(float playerSpeed, bool sprinting, int crouch, bool heavyItem);

  // What the sprint rule reads each frame.
  struct SprintInput {
    bool autoSprint = true;
    // The move direction's length and the stick's forward axis.
    float moveLength = 0.f;
    float inputY = 0.f;
    bool aiming = false;
    int crouch = 0;
    // The last fire input's timer: sprint is refused while it is 0 or more.
    float tryingToAttack = -1.f;
    // The sprint button is held (it only matters without automatic sprint).
    bool sprintHeld = false;
  };
  // Whether the soldier sprints this frame.
  static bool Sprinting(const SprintInput& in);

  // The stance with head-room under a ceiling at `hitDistance` above the ground (none: open sky).
  static int StanceForHeadroom(std::optional<float> hitDistance);
  static constexpr float HEADROOM_RAY = 2.f;

  // The pitch limits (min, max) on foot.
  static Vector2 PitchLimits(int crouch, bool heavyItem);
  // Above 360 the yaw starts again at 0, below 0 at 360.
  static float WrapYaw(float yaw);

  // A controller capsule's height and centre height for a stance.
  struct Capsule {
    float height = 0.f;
    float centre = 0.f;
  };
  static Capsule CapsuleFor(int crouch, float radius);

  // Seconds to the next footstep at speed v (m/s, at most 10).
  static float FootstepInterval(float speed);

  // The jump: on the ground, hardly moving up or down, and a double tap or the jump button.
  static bool Jumps(bool grounded, float verticalSpeed, int taps, bool jumpPressed);
};
