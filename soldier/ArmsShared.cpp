/*
 * Gathers what handheld arms have in common: aiming, spread, recoil, launch position, shot sounds
 * and the reload. The aiming and launch helpers start from the player's camera pivot and prefer
 * the muzzle where one is given. PlayReport relies on SetNear to set the source's blend and to
 * choose between the close and distant sounds. PlayReload starts the sound and animations together
 * and returns a length for the caller to time the reload by. Components that may be absent are
 * tested before use, so a missing one skips its own step.
 */
#include "soldier/ArmsShared.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "match/GameUtility.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"

namespace {
// Falls back to the body's transform when the player has no camera parent.
const Transform& Pivot(const PlayerControl& player) {
  return player.camParent ? player.camParent->transform() : player.transform();
}
}  // namespace

Vector3 ArmsShared::AimDirection(const PlayerControl& player, const PlayerCombat& combat, const ParticleSystem* muzzle,
                                 float range) {
  const Transform& pivot = Pivot(player);
  const Vector3 from = muzzle ? muzzle->transform().position() : pivot.position();
  RaycastHit hit;
  Vector3 direction = pivot.forward();
  if (Physics::Raycast(from, pivot.forward(), hit, range, combat.gunMask)) direction = hit.point - from;
  // Too short a vector cannot be normalised reliably, so the result is then zero; callers must not
  // count on unit length.
  return direction.magnitude() > 1e-5f ? direction.normalized() : Vector3::zero;
}

// Draws each axis separately within accuracy times factor: 0.5 and 0.2 keep every component
// between -0.1 and 0.1.
Vector3 ArmsShared::Spread(float accuracy, float factor) {
  const Vector3 r{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
  return r * (accuracy * factor);
}

// The factors multiply: prone and aiming gives 0.8 * 0.9 = 0.72, standing unaimed gives 1.
float ArmsShared::StanceRecoil(int crouch, bool aiming) {
  const float c = crouch == 2 ? 0.8f : crouch == 1 ? 0.9f : 1.f;
  return aiming ? c * 0.9f : c;
}

// The sideways part goes one way, the other or nowhere with equal chance; y and z pass through
// unchanged.
Vector3 ArmsShared::Kick(Vector3 forces) {
  const int side = Random::Range(0, 3);
  return {side == 0 ? forces.x : side == 1 ? 0.f : -forces.x, forces.y, forces.z};
}

Vector3 ArmsShared::LaunchPoint(const PlayerControl& player, const ParticleSystem* muzzle, const Transform& item) {
  const Vector3 ahead = Pivot(player).forward() * 2.5f;
  const bool local = &player == PlayerControl::Local;
  if (local && muzzle) return muzzle->transform().position() + ahead;
  const CharacterGraphics* soldier = player.GetCharacterGraphics();
  // Another player's soldier on its LOD is placed from the body and a height for the stance
  // instead of the item: crouched, 2.5 m ahead and 1.1 m up. Remaining cases use the item's
  // position.
  if (!local && soldier && soldier->IsOnLOD()) {
    const float h = player.crouch == 2 ? 0.4f : player.crouch == 1 ? 1.1f : 1.5f;
    const Transform& body = player.transform();
    return body.position() + body.forward() * 2.5f + body.up() * h;
  }
  return item.position() + ahead;
}

// The time sound needs at 343 m/s: 686 m gives 2 s, and the 10 s cap takes over from 3430 m.
float ArmsShared::TravelDelay(float distance) { return std::min(distance / 343.f, 10.f); }

bool ArmsShared::SetNear(AudioSource& report, float distance) {
  const bool near = distance <= GameUtility::SOUND_DIST_CULL;
  // A far report is mostly unpositioned, so distance does not fade it as much as a fully spatial
  // one.
  report.spatialBlend = near ? 1.f : 0.25f;
  return near;
}

void ArmsShared::PlayReport(PlayerCombat& combat, const Report& shot) {
  AudioSource* report = combat.gunSoundClose.get();
  const PlayerControl* player = combat.playerControl.get();
  if (!report || !player) return;
  // Scaling by the time scale lowers the sounds along with slow motion; the random share keeps
  // repeated shots from sounding identical.
  const float pitch = (shot.pitchOffset + Random::Range(1.f, 1.05f)) * Time::timeScale;
  const bool near = SetNear(*report, player->localCamDist);
  if (AudioSource* sub = combat.gunSoundSub.get(); sub && shot.sub) {
    sub->pitch = pitch;
    sub->PlayOneShot(shot.sub, shot.subVolume * sub->volume);
  }
  report->loop = false;
  // Must be set before the one-shot at the end, which adds 0.5 to it for a scale of 0.8.
  report->volume = 0.3f;
  report->pitch = pitch;
  if (near) report->clip = shot.tail;
  // A report without a clip for this range plays nothing here, though the sub sound above has
  // already played.
  if (const std::shared_ptr<AudioClip>& clip = near ? shot.close : shot.distant)
    report->PlayOneShot(clip, report->volume + 0.5f);
}

// When several clip names contain the part, the last one's length counts; no controller or no
// match gives 0.
float ArmsShared::LastClipLength(const Animator* anim, std::string_view part) {
  const auto& controller = anim ? anim->runtimeAnimatorController() : nullptr;
  if (!controller) return 0.f;
  float length = 0.f;
  for (const AnimationClip& clip : controller->animationClips())
    if (StringUtil::Contains(clip.name, part)) length = clip.length;
  return length;
}

float ArmsShared::PlayReload(PlayerControl& player, const std::shared_ptr<AudioClip>& sound, const std::string& model,
                             Animator* itemAnim, bool sidearm) {
  if (PlayerCombat* combat = player.GetPlayerCombat())
    if (AudioSource* sub = combat->gunSoundSub.get()) {
      sub->pitch = Time::timeScale;
      sub->PlayOneShot(sound);
    }
  // State names are built from the model, so the controllers must follow the pattern: "MP40" plays
  // "Cam_MP40_Reload" here and "MP40_Reload" on the item.
  if (Animator* rig = player._camAnim.get(); rig && rig->isInitialized()) rig->Play("Cam_" + model + "_Reload", 0, 0.f);
  if (itemAnim && itemAnim->isInitialized()) itemAnim->Play(model + "_Reload", 0, 0.f);
  // A sidearm is tested before the stance, so it uses the pistol reload even when prone.
  const std::string body = sidearm ? "Reloading_Pistol" : player.crouch == 2 ? "Reloading_Prone" : "Reloading_Rifle";
  if (CharacterGraphics* soldier = player.GetCharacterGraphics(); soldier && soldier->IsAnimInitialized())
    soldier->GetAnimator()->CrossFadeInFixedTime(body, 0.1f);
  // Sent even when the soldier's graphics are absent here, since the command needs only the
  // state's name.
  player.SendCommand(&PlayerControl::CmdCallAnimation, body);
  // Measured on the item's animator alone: without one the result is 0, although the sound and
  // body animation may have started.
  return LastClipLength(itemAnim, "Reload");
}
