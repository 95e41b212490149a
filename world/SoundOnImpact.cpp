/*
 * Gives the source a random clip and pitch at each contact that is allowed to sound.
 */
#include "world/SoundOnImpact.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void SoundOnImpact::OnCollisionEnter(const Collision&) {
  if (playedOnce) return;
  // Set before the checks below, so a first contact without a source or sounds also uses up the
  // one play.
  if (playOnce) playedOnce = true;
  AudioSource* speaker = source.get();
  if (!speaker || sounds.empty()) return;
  speaker->clip = sounds[Random::Range(0, static_cast<int>(sounds.size()))];
  speaker->pitch = Random::Range(0.95f, 1.1f) * Time::timeScale;
  speaker->Play();
}
