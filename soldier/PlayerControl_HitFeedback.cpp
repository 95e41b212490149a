// What a hit does to the player object on each side of it: the victim's memory of its
// attacker, its shaken camera and hit indicator, and the sounds the local player hears.
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"

namespace {
void PlaySoundFX(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = GameManager::Instance ? GameManager::Instance->soundFX.get() : nullptr;
  if (source && clip) source->PlayOneShot(clip, 1.f);
}
}  // namespace

void PlayerControl::GotHitFrom(Object* attacker) {
  healthRegenCooldown = HIT_REGEN_COOLDOWN;
  if (this == Local) {
    if (PlayerHUD* hud = playerHUD.get(); hud && attacker) hud->ShowHitIndicator();
    if (const GameLibrary* library = GameLibrary::Instance; library && !library->bulletImpactBody.empty())
      PlaySoundFX(library->bulletImpactBody[Random::Range(0, static_cast<int>(library->bulletImpactBody.size()))]);
    camShake = 1.f;
  }
  if (attacker && attacker != &gameObject()) gotHitFrom = attacker;
}

void PlayerControl::HitMarker(bool headshot) {
  if (const GameLibrary* library = GameLibrary::Instance)
    PlaySoundFX(headshot ? library->hitMarkerHeadshot : library->hitMarker);
  if (PlayerHUD* hud = playerHUD.get()) hud->ShowHitCrosshair();
}
