#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {
TEST(ParticleSystem, AOneShotEmitterStopsEmittingAfterItsDurationAndPlayingWhenItsParticlesDie) {
  Engine engine;
  Object* flash = Object::Create("MuzzleFlash");
  auto* system = flash->AddComponent<ParticleSystem>();
  system->main.playOnAwake = false;
  system->main.loop = false;
  system->main.duration = 0.5f;
  system->main.startLifetime = 0.3f;
  system->emission.rateOverTime = 20.f;
  auto* child = Object::Create("Smoke")->AddComponent<ParticleSystem>();
  child->transform().SetParent(&flash->transform());
  child->Stop();

  system->Play();
  EXPECT_TRUE(child->isPlaying());
  engine.Advance(0.5f, 0.1f);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 10);
  engine.Advance(0.3f, 0.1f);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_TRUE(child->isPlaying());

  system->Emit(5);
  EXPECT_EQ(system->particleCount(), 5);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
}
}  // namespace
