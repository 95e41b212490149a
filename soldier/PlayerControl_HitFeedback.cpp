// What a hit does to the player object on each side of it: the victim's memory of its
// attacker and the sounds the local player hears.
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"

namespace {
void PlayFeedback(const std::shared_ptr<AudioClip>& clip) {
  const GameManager* match = GameManager::Instance;
  if (AudioSource* source = match ? match->soundFX.get() : nullptr; source && clip) source->PlayOneShot(clip, 1.f);
}
}  // namespace

void PlayerControl::GotHitFrom(Object* attacker) {
  healthRegenCooldown = HIT_REGEN_COOLDOWN;
  if (this == Local)
    if (const GameLibrary* library = GameLibrary::Instance; library && !library->bulletImpactBody.empty())
      PlayFeedback(library->bulletImpactBody[Random::Range(0, static_cast<int>(library->bulletImpactBody.size()))]);
  if (attacker && attacker != &gameObject()) gotHitFrom = attacker;
}

void PlayerControl::HitMarker(bool headshot) {
  if (const GameLibrary* library = GameLibrary::Instance)
    PlayFeedback(headshot ? library->hitMarkerHeadshot : library->hitMarker);
}
