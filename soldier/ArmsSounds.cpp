/*
 * Shares reload and shot-sound rules between items. Shot sounds get a travel delay and a spatial
 * blend from their distance; a reload plays its sound and starts matching animations on the camera
 * rig, the item and the body, then reports how long it lasts. No state is kept between calls.
 */
#include "soldier/ArmsSounds.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "match/GameUtility.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"

// At 343 m/s a shot 686 m away is heard after 2 s; the cap takes hold from 3430 m.
float ArmsSounds::TravelDelay(float distance) { return std::min(distance / 343.f, 10.f); }

bool ArmsSounds::SetNear(AudioSource& report, float distance) {
  const bool near = distance <= GameUtility::SOUND_DIST_CULL;
  report.spatialBlend = near ? 1.f : 0.25f;
  return near;
}

float ArmsSounds::LastClipLength(const Animator* anim, std::string_view part) {
  const auto& controller = anim ? anim->runtimeAnimatorController() : nullptr;
  if (!controller) return 0.f;
  float length = 0.f;
  // A later match overwrites an earlier one, so the order of the controller's clips decides.
  for (const AnimationClip& clip : controller->animationClips())
    if (StringUtil::Contains(clip.name, part)) length = clip.length;
  return length;
}

float ArmsSounds::PlayReload(PlayerControl& player, const std::shared_ptr<AudioClip>& sound, const std::string& model,
                             Animator* itemAnim, bool sidearm) {
  if (PlayerCombat* combat = player.GetPlayerCombat())
    if (AudioSource* sub = combat->gunSoundSub.get()) {
      sub->pitch = Time::timeScale;
      sub->PlayOneShot(sound);
    }
  if (Animator* rig = player._camAnim.get(); rig && rig->isInitialized()) rig->Play("Cam_" + model + "_Reload", 0, 0.f);
  if (itemAnim && itemAnim->isInitialized()) itemAnim->Play(model + "_Reload", 0, 0.f);
  // A sidearm wins over stance: a prone soldier with a pistol still plays the pistol reload.
  const std::string body = sidearm ? "Reloading_Pistol" : player.crouch == 2 ? "Reloading_Prone" : "Reloading_Rifle";
  if (CharacterGraphics* soldier = player.GetCharacterGraphics(); soldier && soldier->IsAnimInitialized())
    soldier->GetAnimator()->CrossFadeInFixedTime(body, 0.1f);
  player.SendCommand(&PlayerControl::CmdCallAnimation, body);
  return LastClipLength(itemAnim, "Reload");
}
