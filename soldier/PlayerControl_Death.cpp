// The death sequence that every copy plays when health reaches 0: out of play with the
// respawn countdown, the attacker's outline, the weapon dropped, the helmet, the fall and a
// scream.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Outline.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/RespawnRules.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/DeathRules.h"
#include "soldier/Gadget.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/Weapon.h"

namespace {
// Death is a routine that Update starts on each copy, and its two waits cut it into three parts.
// The first part takes the soldier out of play and clears its state. The second deals with the
// attacker, the held item and the fall, and the last is the scream. The helpers take the attacker,
// the velocity and the camera distance from members at the moment they run, not from values saved
// when health ran out.
constexpr float FIRST_STEP = 0.01f;
constexpr float OUTLINE_LIFETIME = 5.f;
constexpr float WEAPON_DROP_DISTANCE = 100.f;
constexpr float FAST_FALL = 7.f;

// The attacker shows through walls to its victim for a while.
void Highlight(Object& attacker) {
  // An outline already there is left alone, with its colour and whatever remains of its lifetime,
  // so no second one is added.
  if (attacker.GetComponent<Outline>()) return;
  auto* outline = attacker.AddComponent<Outline>();
  outline->outlineColor = Color(1.f, 0.f, 0.f, 1.f);
  outline->outlineMode = Outline::Mode::OutlineAndSilhouette;
  outline->lifetime = OUTLINE_LIFETIME;
}
}  // namespace

Routine PlayerControl::Death() {
  // Read before crouch is cleared below, because the fall is chosen only after the first wait.
  const bool wasProne = crouch == 2;
  ready = false;
  respawnTimer = RespawnRules::RESPAWN_TIME;
  ResetServerData();
  if (playerCombat) playerCombat->aiming = false;
  crouch = 0;
  camShake = 0.f;
  if (PlayerHUD* hud = playerHUD.get()) hud->SetBlackScreen(0.f);
  co_await Wait(FIRST_STEP);

  if (isOwned()) {
    if (Object* attacker = gotHitFrom.get()) Highlight(*attacker);
    if (playerCombat) playerCombat->HoldNothing();
  }
  if (characterGraphics) characterGraphics->SetLOD(0);
  if (PlayerHUD* hud = playerHUD.get()) hud->HideNameLabel();
  DropHeldItem();
  if (playerCombat) playerCombat->StopGunSound();
  PlayDeathAnimation(wasProne);
  co_await Wait(Random::Range(0.15f, 0.35f));
  DeathScream();
}

void PlayerControl::DropHeldItem() {
  if (!playerCombat || !playerCombat->inventoryProp) return;
  const InventoryItem& held = *playerCombat->inventoryProp;
  if (const Weapon* weapon = held.weapon.get()) {
    // Hidden at any distance, even when no prop is made for it. ShowHeldItem turns it on again at
    // a deploy on foot.
    weapon->gameObject().SetActive(false);
    // Only near the camera is the weapon worth a prop of its own.
    if (GameManager* match = GameManager::Instance; match && localCamDist < WEAPON_DROP_DISTANCE)
      match->AddDroppedWeapon(*weapon, myRigidVel + transform().forward());
  }
  if (const Gadget* gadget = held.gadget.get()) gadget->gameObject().SetActive(false);
}

void PlayerControl::PlayDeathAnimation(bool wasProne) {
  // Without an attacker the fall takes the point straight ahead, exactly so in the soldier's
  // own frame.
  const Object* attacker = gotHitFrom.get();
  // Both this direction and the velocity are turned into the soldier's own frame, so the rules
  // need not know which way it faces. With the soldier facing +x and the attacker 10 units along
  // +x, the result is (0, 0, 1), the same as Vector3::forward.
  const Vector3 toAttacker =
      attacker ? transform().InverseTransformDirection((attacker->transform().position() - transform().position()).normalized())
               : Vector3::forward;
  const DeathRules::Animation fall =
      DeathRules::DeathAnimation(wasProne, transform().InverseTransformDirection(myRigidVel), toAttacker);
  CharacterGraphics* model = characterGraphics.get();
  if (!model) return;
  // One of two values, so about every other death loses the helmet. It comes before the animator
  // check because the drop does not depend on it.
  if (Random::RangeInclusive(0, 1) == 1) model->DropHelmet();
  if (!model->IsAnimInitialized()) return;
  ResetAnimator();
  Animator& body = *model->GetAnimator();
  body.SetBool(CharacterGraphics::KILLED_FROM_RIGHT, fall.killedFromRight);
  if (fall.crossFade)
    body.CrossFadeInFixedTime(fall.state, DeathRules::CROSS_FADE, 0);
  else
    body.Play(fall.state, 0);
}

void PlayerControl::DeathScream() {
  AudioSource* voice = vocal.get();
  const GameLibrary* library = GameLibrary::Instance;
  // Two of the six values, 0 and 1, mean silence, so about a third of deaths within earshot make
  // no sound.
  if (!voice || !library || localCamDist >= voice->maxDistance || Random::RangeInclusive(0, 5) <= 1) return;
  std::shared_ptr<AudioClip> clip;
  float volume = 0.5f;
  const CharacterGraphics* model = characterGraphics.get();
  const bool falling = model && model->IsAnimInitialized() &&
                       model->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Falling");
  // A falling soldier gets a special clip one time in four, and otherwise the ordinary scream
  // below. The list must hold two clips because either index may be picked: a vertical speed of -5
  // takes clip 0 at volume 0.8, and -9 takes clip 1 at 0.6.
  if (falling && Random::RangeInclusive(0, 3) == 2 && library->otherSounds.size() > 1) {
    const bool slow = std::abs(myRigidVel.y) < FAST_FALL;
    clip = library->otherSounds[slow ? 0 : 1];
    volume = slow ? 0.8f : 0.6f;
  } else if (!library->deathScream.empty()) {
    clip = library->deathScream[Random::Range(0, static_cast<int>(library->deathScream.size()))];
  }
  if (!clip) return;
  // The pitch follows the time scale so that the voice slows with the game: at 0.2 it lies between
  // 0.19 and 0.21.
  voice->pitch = Random::Range(0.95f, 1.05f) * Time::timeScale;
  voice->PlayOneShot(clip, volume);
}
