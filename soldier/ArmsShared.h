#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
class PlayerCombat;
class PlayerControl;
class Transform;
class Weapon;

// What weapons and gadgets share: the aim, spread, recoil and kick of a shot and where its
// bullet leaves; a shot's report, its travel time and spatial blend, the reload's sound and
// animations, and clip lengths of their state machines.
struct ArmsShared {
  // The unit direction from the muzzle to what the camera pivot looks at within `range`
  // (the pivot's forward axis when nothing is there).
  static Vector3 AimDirection(const PlayerControl& player, const PlayerCombat& combat, const ParticleSystem* muzzle,
                              float range);
  // A random spread of the accuracy times the spread factor.
  static Vector3 Spread(float accuracy, float factor);
  // The recoil's share by stance: 0.8 prone, 0.9 crouched, 1 standing, a tenth less aiming.
  static float StanceRecoil(int crouch, bool aiming);
  // The kick of a shot: sideways either way or not at all.
  static Vector3 Kick(Vector3 forces);
  // Where a shot's bullet starts: ahead of the owner's muzzle, or on another copy ahead of
  // the item (of the body at its stance's height when only the distant model shows).
  static Vector3 LaunchPoint(const PlayerControl& player, const ParticleSystem* muzzle, const Transform& item);
  // Seconds a report takes to travel `distance` metres, at most 10.
  static float TravelDelay(float distance);
  // Makes the report fully positional when near (within 80 m), a quarter so beyond; true when near.
  static bool SetNear(AudioSource& report, float distance);
  // A shot's report, kept by value: on a far copy it sounds after its travel time, when the
  // item that fired may have left the hand (hidden at its soldier's death, destroyed at a
  // switch). Its clips near and far, the tail set near, the pitch offset, and on the owner's
  // copy the mechanism's sound with its volume scale.
  struct Report {
    std::shared_ptr<AudioClip> close, distant, tail;
    float pitchOffset = 0.f;
    std::shared_ptr<AudioClip> sub = nullptr;
    float subVolume = 1.f;
    // A weapon whose report loops while it fires from the hand, until its trigger goes up.
    Ref<Weapon> looping = {};
  };
  // Plays a report once on the soldier's report sources, near or far by the soldier's
  // distance from the camera.
  static void PlayReport(PlayerCombat& combat, const Report& shot);
  // The length of the last clip of the state machine whose name contains `part`; 0 without one.
  static float LastClipLength(const Animator* anim, std::string_view part);
  // Starts a reload's sound and animations on the owner (the camera rig, the item, the body,
  // shown on the other copies too) and returns its length.
  static float PlayReload(PlayerControl& player, const std::shared_ptr<AudioClip>& sound, const std::string& model,
                          Animator* itemAnim, bool sidearm);
};
