/*
 * Counts a timer down by frame time and draws a new random wait each time it runs out.
 */
#include "world/RandomSoundOneShot.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void RandomSoundOneShot::Start() { timer = Random::Range(randomTime / 3.f, randomTime); }

void RandomSoundOneShot::Update() {
  timer -= Time::deltaTime;
  if (timer > 0.f) return;
  // The wait is renewed before the source is checked, so a missing source or an empty list only
  // skips a turn.
  timer = Random::Range(randomTime * 0.5f, randomTime * 2.f);
  if (AudioSource* source = aud.get(); source && !clips.empty())
    source->PlayOneShot(clips[Random::Range(0, static_cast<int>(clips.size()))], 1.f);
}
