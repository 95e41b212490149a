// The night scene behind the menu: fog and three lights that brighten to day and fall back,
// a slow rain of harmless bullets past the menu soldier, and the flare of the day phase. The
// waits run in game time, which the menu slows to a tenth; the fades in real time.
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "frontend/MenuControl.h"
#include "match/GameUtility.h"

namespace {
constexpr float kPhaseWait = 11.3f;
constexpr float kDayFog = 0.01f;
constexpr int kRainBullets = 65;
constexpr int kRainSpeed = 200;

Color Toward(Color from, Color to, float dt) { return Color::Lerp(from, to, std::min(dt, 1.f)); }
}  // namespace

Routine MenuControl::CutScene() {
  if (Object* soldier = menuSoldier.get()) soldier->transform().SetPosition({0.f, 0.7f, 1.f});
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::ExponentialSquared;
  RenderSettings::fogDensity = 0.04f;
  RenderSettings::fogColor = {0.25f, 0.25f, 0.3f, 1.f};
  RenderSettings::ambientMode = AmbientMode::Flat;
  RenderSettings::ambientSkyColor = {0.5f, 0.55f, 0.65f, 1.f};
  if (Light* light = mainLight.get()) {
    light->color = {0.4f, 0.5f, 1.f, 1.f};
    light->intensity = 1.2f;
  }
  const float backIntensity = backLight ? backLight->intensity : 0.f;
  const float redIntensity = redLight ? redLight->intensity : 0.f;
  co_await Wait(kPhaseWait);

  if (Light* light = mainLight.get()) light->transform().SetEulerAngles({55.f, 12.f, 0.f});
  while (RenderSettings::fogDensity != kDayFog) {
    const float dt = Time::unscaledDeltaTime;
    RenderSettings::fogDensity = Mathf::MoveTowards(RenderSettings::fogDensity, kDayFog, 0.005f * dt);
    RenderSettings::fogColor = Toward(RenderSettings::fogColor, {0.65f, 0.75f, 1.f, 1.f}, dt);
    RenderSettings::ambientSkyColor = Toward(RenderSettings::ambientSkyColor, {0.8f, 0.85f, 1.f, 1.f}, dt);
    if (Light* light = mainLight.get()) {
      light->color = Toward(light->color, Color::white, dt);
      light->intensity = Mathf::MoveTowards(light->intensity, 2.f, 0.5f * dt);
    }
    if (Light* light = backLight.get()) light->intensity = Mathf::MoveTowards(light->intensity, 0.f, 6.f * dt);
    if (Light* light = redLight.get()) light->intensity = Mathf::MoveTowards(light->intensity, 0.f, 6.f * dt);
    co_await NextFrame();
  }
  co_await Wait(kPhaseWait);

  if (Light* light = mainLight.get()) light->transform().SetEulerAngles({10.f, -109.f, 0.f});
  if (Light* light = backLight.get()) light->intensity = backIntensity;
  if (Light* light = redLight.get()) light->intensity = redIntensity;
  if (AudioSource* music = musicSource.get()) music->Play();
  StartRoutine(BulletRain());
  StartRoutine(CutScene());
}

Routine MenuControl::BulletRain() {
  for (int i = 0; i < kRainBullets; ++i) {
    const float a = Random::Range(2.f, 3.f);
    const float b = Random::Range(15.f, 30.f);
    const float c = Random::Range(-15.f, 5.f);
    const float d = Random::Range(-0.15f, 0.f);
    if (Object* soldier = menuSoldier.get()) {
      const Transform& at = soldier->transform();
      const Vector3 origin = at.position() + a * at.up() + b * at.forward() + c * at.right();
      GameUtility::FireBullet(origin, d * at.up() - at.forward(), DamageType::bullet, 0, kRainSpeed, 300.f, 0,
                              "cut-scene" + std::to_string(i), false);
    }
    co_await Wait(Random::Range(0.1f, 0.2f));
  }
}

void MenuControl::UpdateLensFlare() {
  Object* flare = lensflare.get();
  if (!flare) return;
  const bool day = redLight && redLight->intensity == 0.f;
  const float t = Time::time;
  const float size = day ? 5.f + 0.5f * Mathf::PerlinNoise(30.f * t, 60.f * t) : 0.f;
  Transform& place = flare->transform();
  place.SetLocalScale(Vector3::one * size);
  place.Rotate({0.f, 0.f, 3.f * Time::unscaledDeltaTime});
}
