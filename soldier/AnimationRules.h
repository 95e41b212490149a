#pragma once
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The rules of the soldier's animation over plain values: the first-person weapon's pose,
// the camera's height by stance, the body's parameters, its state and its layer weights,
// and the bipod legs.
struct AnimationRules {
  // What the first-person weapon pose reads this frame.
  struct WeaponPoseInput {
    bool aiming = false;
    bool sprinting = false;
    bool prone = false;
    // The MG42 is held.
    bool mg42 = false;
    // Something stands close in front of the weapon.
    bool obstacle = false;
    bool throwing = false;
    // The telescopic sight is up.
    bool scoped = false;
    // The kick after its decay, the look step times the sensitivity (sx the yaw's, negated;
    // sy the pitch's), the stick's x, the sway times the spread, the bob.
    Vector3 kick;
    float sx = 0.f;
    float sy = 0.f;
    float stickX = 0.f;
    float sway = 0.f;
    float bob = 0.f;
    float accuracy = 0.f;
    // The held item's aim distance and scope offset.
    float aimZ = 0.f;
    Vector3 scopeOffset;
    float camFov = 50.f;
  };
  // Where the weapon's pivot goes: its angles (pitch, yaw, roll), its local position with
  // the field of view's push, and how fast it gets there (per second).
  struct WeaponPose {
    Vector3 angles;
    Vector3 position;
    float rate = 15.f;
  };
  static WeaponPose WeaponPoseTarget(const WeaponPoseInput& in);
  // The bob of the first-person weapon at a time, with the stick's push.
  static float WeaponBob(float time, bool sprinting, float stickX, float stickY);

  // The camera pivot's height: standing 1.8 m, crouched 1.2 m, prone 0.7 m.
  static float PivotHeight(int crouch);

  struct BodyParameters {
    float inputX = 0.f;
    float inputY = 0.f;
    float speed = 0.5f;
    float aimUp = 0.f;
  };
  // From the body's velocity in its own frame (m/s) and the camera pivot's pitch, world and
  // local, in degrees 0..360.
  static BodyParameters Body(Vector3 localVelocity, float playerSpeed, int crouch, float pivotWorldPitch,
                             float pivotLocalPitch);
  // The held prop is a sidearm or a shoulder launcher, held with the pistol pose.
  static bool HandFlag(std::optional<WeaponModel> weapon, std::optional<GadgetModel> gadget, bool sidearm);
  // The body layer's state for the stance and sprint.
  static std::string_view BodyState(bool sprinting, int crouch, bool hasProp, bool handFlag);
  // The weights of the rifle (1) and pistol (2) layers.
  static std::pair<float, float> UpperBodyWeights(bool hasProp, bool reloading, bool sprinting, int crouch,
                                                  bool handFlag);
  // A bipod leg's angles; none for a leg the weapon does not have.
  static std::optional<Vector3> BipodLeg(WeaponModel model, int leg, bool prone);
};
