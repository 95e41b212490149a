#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    if (!s.playing_ || !s.emitting_) s.time_ = 0.f;
    s.playing_ = s.emitting_ = true;
    s.paused_ = false;
    s.stoppedFor_ = 0.f;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    s.emitting_ = false;
    s.paused_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    if (!s.playing_) return;
    s.paused_ = true;
    s.playing_ = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    s.particleCount_ = 0;
    s.pending_ = 0.f;
  });
}

void ParticleSystem::Emit(int count) { AddParticles(static_cast<float>(std::max(0, count))); }

void ParticleSystem::AddParticles(float count) {
  pending_ += count;
  const int whole = static_cast<int>(pending_);
  pending_ -= static_cast<float>(whole);
  particleCount_ = std::min(main.maxParticles, particleCount_ + whole);
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const float dt = Time::deltaTime * main.simulationSpeed;
  if (!emitting_) {
    stoppedFor_ += dt;
    if (stoppedFor_ >= main.startLifetime) {
      playing_ = false;
      particleCount_ = 0;
      pending_ = 0.f;
    }
    return;
  }
  time_ += dt;
  if (time_ >= main.startDelay && emission.enabled)
    AddParticles(emission.rateOverTime * emission.rateOverTimeMultiplier * dt);
  if (time_ >= main.duration) {
    if (main.loop)
      time_ -= main.duration;
    else
      Stop(false);
  }
}
