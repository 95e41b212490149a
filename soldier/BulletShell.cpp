/*
 * Times out a pooled cartridge case and plays one random clink at its first landing; disabling it
 * readies the sound for the next launch.
 */
#include "soldier/BulletShell.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void BulletShell::OnEnable() { deathTimer = Random::Range(3.f, 6.f); }

void BulletShell::OnDisable() { playedsound = false; }

void BulletShell::Update() {
  deathTimer -= Time::deltaTime;
  if (deathTimer < 0.f) gameObject().SetActive(false);
}

void BulletShell::OnCollisionEnter(const Collision&) {
  AudioSource* clink = source.get();
  if (playedsound || !clink || sounds.empty() || !gameObject().activeInHierarchy()) return;
  playedsound = true;
  clink->clip = sounds[Random::Range(0, static_cast<int>(sounds.size()))];
  // Slight variation between cases, scaled so that slow motion lowers the clink too.
  clink->pitch = Random::Range(0.95f, 1.1f) * Time::timeScale;
  clink->Play();
}
