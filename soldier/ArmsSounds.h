#pragma once
#include <memory>
#include <string>
#include <string_view>

class Animator;
class AudioClip;
class AudioSource;
class PlayerControl;

// What weapons and gadgets share of their sounds and reload: the report's travel time and
// spatial blend, the reload's sound and animations, and clip lengths of their state machines.
struct ArmsSounds {
  // Seconds a report takes to travel `distance` metres, at most 10.
  static float TravelDelay(float distance);
  // Makes the report fully positional when near (within 80 m), a quarter so beyond; true when near.
  static bool SetNear(AudioSource& report, float distance);
  // The length of the last clip of the state machine whose name contains `part`; 0 without one.
  static float LastClipLength(const Animator* anim, std::string_view part);
  // Starts a reload's sound and animations on the owner (the camera rig, the item, the body,
  // shown on the other copies too) and returns its length.
  static float PlayReload(PlayerControl& player, const std::shared_ptr<AudioClip>& sound, const std::string& model,
                          Animator* itemAnim, bool sidearm);
};
