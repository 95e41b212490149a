/*
 * Checks a particle emitter against simulated time: how births, lifetimes and play state develop,
 * and which matrices it hands over for drawing. Each test creates its Engine before its objects,
 * sets up a component, then advances in small steps. The expected counts come from rate times
 * time, so changing a rate, lifetime or duration changes them too.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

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
  // Stopped first, so that its playing state below can only come from the parent's Play reaching
  // down the hierarchy.
  child->Stop();

  system->Play();
  EXPECT_TRUE(child->isPlaying());
  engine.Advance(0.5f, 0.1f);
  // Emission ends with the 0.5 s duration, but live particles keep the system playing until their
  // 0.3 s lifetime has run out.
  EXPECT_FALSE(system->isEmitting());
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 10);
  engine.Advance(0.3f, 0.1f);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_TRUE(child->isPlaying());

  // Emit works on a system that is no longer playing, and the count starts again from zero.
  system->Emit(5);
  EXPECT_EQ(system->particleCount(), 5);
  system->Clear();
  EXPECT_EQ(system->particleCount(), 0);
}

TEST(ParticleSystem, AnEmitterWithAMeshDrawsItsLiveParticlesInItsBoxAlongItsAxisAndFollowsItsObject) {
  Engine engine;
  Object* rain = Object::Create("Rain");
  // +z points down.
  rain->transform().SetEulerAngles({90.f, 0.f, 0.f});
  rain->transform().SetPosition({100.f, 50.f, 0.f});
  auto* system = rain->AddComponent<ParticleSystem>();
  system->main.startLifetime = 2.f;
  system->main.startSpeed = 10.f;
  system->main.maxParticles = 1000;
  system->emission.rateOverTime = 200.f;
  // The box is in the emitter's local space: after the 90 degree turn its depth of 2 lies along
  // world y, so births span y 49 to 51.
  system->shape.scale = {40.f, 40.f, 2.f};
  system->renderer.mesh = std::make_shared<Mesh>("Drop");
  system->renderer.mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {0.1f, 0, 0}});
  system->renderer.mesh->SetTriangles({0, 1, 2});
  system->renderer.material = std::make_shared<Material>("Unlit");

  engine.Advance(1.f, 0.05f);
  EXPECT_NEAR(static_cast<float>(system->drawnParticles().size()), 200.f, 1.f) << "a second of births";
  engine.Advance(3.f, 0.05f);
  ASSERT_EQ(system->drawnParticles().size(), 400u) << "rate x lifetime once every particle has lived";
  ASSERT_EQ(RenderSystem::Current().instancedDraws().size(), 0u) << "drawn for the frame just rendered";

  float lowest = 1e9f, highest = -1e9f;
  for (const Matrix4x4& particle : system->drawnParticles()) {
    const Vector3 at = particle.GetPosition();
    EXPECT_LE(std::abs(at.x - 100.f), 20.f);
    EXPECT_LE(std::abs(at.z), 20.f);
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
  }
  EXPECT_LE(highest, 51.f) << "nothing rises above the box";
  EXPECT_GE(lowest, 50.f - 1.f - 20.f) << "two seconds at 10 m/s down";
  EXPECT_LT(lowest, 35.f) << "old drops have fallen";

  // A jump of 200 units, far wider than the box: drops born before it pass the check only if they
  // are carried along with the emitter.
  rain->transform().SetPosition({-100.f, 50.f, 0.f});
  engine.Frame(0.05f);
  for (const Matrix4x4& particle : system->drawnParticles())
    EXPECT_LE(std::abs(particle.GetPosition().x + 100.f), 20.f) << "the drops move with their emitter";

  // Drops with lifetime left must vanish as well, not just the births.
  system->Stop();
  engine.Frame(0.05f);
  EXPECT_TRUE(system->drawnParticles().empty());
}
}  // namespace
