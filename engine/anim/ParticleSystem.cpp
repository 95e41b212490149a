/*
 * Runs an emitter's clocks and its particle count, and draws particles worked out from the clock
 * instead of stored. The control methods mostly set flags; Update acts on them, advancing the
 * clocks and the count, and LateUpdate then rebuilds the instance matrices from the emitting time.
 * The count caps how many are drawn, while their places depend only on the clock, the settings and
 * a hash.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

namespace {
// A repeatable value in 0..1 for a particle's life.
float Hash01(uint32_t a, uint32_t b, uint32_t salt) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The top 24 bits over 2^24 fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / 16777216.f;
}
}  // namespace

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
    // Play on an emitter that is already emitting keeps its clocks, so repeated calls do not
    // restart the effect.
    if (!s.playing_ || !s.emitting_) s.time_ = s.emittingFor_ = 0.f;
    s.playing_ = s.emitting_ = true;
    s.paused_ = false;
    s.stoppedFor_ = 0.f;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    // playing_ stays set, which lets Update count the last particles' lifetime before it ends the
    // system.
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
  // The fraction is carried over, or low rates would never emit: 10 per second at 0.016 s adds
  // 0.16 a frame, so the seventh frame reaches 1.12, makes one particle and keeps 0.12.
  const int whole = static_cast<int>(pending_);
  pending_ -= static_cast<float>(whole);
  particleCount_ = std::min(main.maxParticles, particleCount_ + whole);
}

void ParticleSystem::OnEnable() {
  // Starts this emitter alone; a child goes by its own playOnAwake.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const float dt = Time::deltaTime * main.simulationSpeed;
  if (!emitting_) {
    stoppedFor_ += dt;
    // A particle born just before the stop lives for startLifetime, so none can be left after that
    // wait.
    if (stoppedFor_ >= main.startLifetime) {
      playing_ = false;
      particleCount_ = 0;
      pending_ = 0.f;
    }
    return;
  }
  time_ += dt;
  emittingFor_ += dt;
  if (time_ >= main.startDelay && emission.enabled)
    AddParticles(emission.rateOverTime * emission.rateOverTimeMultiplier * dt);
  // A loop subtracts the duration and so keeps the overshoot: 5.02 s in a 5 s cycle goes on from
  // 0.02.
  if (time_ >= main.duration) {
    if (main.loop)
      time_ -= main.duration;
    else
      Stop(false);
  }
}

void ParticleSystem::LateUpdate() {
  // Cleared before the early returns, so drawnParticles is empty in a frame that draws nothing.
  matrices_.clear();
  if (!playing_ || !emitting_ || !renderer.mesh || !renderer.material) return;
  const float rate = emission.enabled ? emission.rateOverTime * emission.rateOverTimeMultiplier : 0.f;
  const float lifetime = main.startLifetime;
  if (rate <= 0.f || lifetime <= 0.f) return;
  // No more than rate * lifetime can be alive together: 10 per second living 5 s makes 50.
  const int live = std::min({particleCount_, main.maxParticles, static_cast<int>(rate * lifetime)});
  const float latestBirth = emittingFor_ - main.startDelay;
  const Matrix4x4 toWorld = transform().localToWorldMatrix();
  const Vector3 size = Vector3::one * main.startSize;
  for (int k = 0; k < live; ++k) {
    const float sinceBirth = latestBirth - static_cast<float>(k) / rate;
    // A higher k was born later back from the latest birth, so sinceBirth only falls and the first
    // negative one ends the loop.
    if (sinceBirth < 0.f) break;
    // Each slot is reborn every lifetime. With rate 10, lifetime 5 and latestBirth 12, k = 30
    // gives sinceBirth 9, so life 1 and age 4; at startSpeed 5 it has moved 20.
    const float life = std::floor(sinceBirth / lifetime);
    const float age = sinceBirth - life * lifetime;
    const auto index = static_cast<uint32_t>(k), lifeIndex = static_cast<uint32_t>(life);
    // The hash gives the same start for the whole of a life and another for the next; taking off
    // 0.5 centres the box on the emitter.
    const Vector3 start((Hash01(index, lifeIndex, 1) - 0.5f) * shape.scale.x,
                        (Hash01(index, lifeIndex, 2) - 0.5f) * shape.scale.y,
                        (Hash01(index, lifeIndex, 3) - 0.5f) * shape.scale.z);
    const Vector3 at = start + Vector3::forward * (main.startSpeed * age);
    matrices_.push_back(toWorld * Matrix4x4::TRS(at, Quaternion::identity, size));
  }
  Graphics::DrawMeshInstanced(renderer.mesh, 0, renderer.material, matrices_);
}
